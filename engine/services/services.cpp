/*
 * Holds the one installed Services and an optional fixed time; the free localNow() answers the
 * fixed time when set and asks the services otherwise.
 */
#include "engine/services/services.h"

#include <ctime>

namespace engine {
namespace {

std::unique_ptr<Services>& installedServices() {
  static std::unique_ptr<Services> services = std::make_unique<RecordingServices>();
  return services;
}

std::optional<LocalDateTime>& localNowOverride() {
  static std::optional<LocalDateTime> now;
  return now;
}

}  // namespace

LocalDateTime RecordingServices::localNow() const {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // A failed conversion yields the struct's defaults, 2000-01-01 00:00:00.
  if (!local)
    return {};
  // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
          local->tm_hour,        local->tm_min,     local->tm_sec};
}

Services& services() {
  return *installedServices();
}

// Destroys the old services, so a reference kept from services() must not be used after this.
void setServices(std::unique_ptr<Services> services) {
  installedServices() = services ? std::move(services) : std::make_unique<RecordingServices>();
}

LocalDateTime localNow() {
  if (const auto& now = localNowOverride())
    return *now;
  return services().localNow();
}

void setLocalNowOverride(std::optional<LocalDateTime> now) {
  localNowOverride() = now;
}

}  // namespace engine
