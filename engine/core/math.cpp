/*
 * Rotation and matrix arithmetic for placing and projecting objects. Euler angles in degrees
 * become quaternions, which trs() turns into matrices. Matrices are stored by columns, with the
 * translation in elements 12 to 14. In a product the right-hand factor applies first, for matrices
 * and quaternions alike. Rotations expect quaternions of unit length, since nothing here
 * normalises them.
 */
#include "engine/core/math.h"

#include <numbers>

namespace engine {
namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;

Quat axisAngle(float ax, float ay, float az, float degrees) {
  const float half = degrees * DEG_TO_RAD * 0.5f;
  const float s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign, so -90 arrives here as -90 and leaves as 270.
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

// Turns about z first, then x, then y.
Quat Quat::fromEuler(Vec3 d) {
  return axisAngle(0, 1, 0, d.y) * axisAngle(1, 0, 0, d.x) * axisAngle(0, 0, 1, d.z);
}

Vec3 Quat::toEuler() const {
  // Inverse of fromEuler's y * x * z order.
  const float sinX = 2.0f * (w * x - y * z);
  float ex;
  float ey;
  float ez;
  // Near straight up or down, yaw and roll turn about the same axis, so the whole turn is given to
  // yaw and roll is set to 0. The limit catches pitches beyond about 89.2 degrees.
  if (std::fabs(sinX) >= 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = RAD_TO_DEG * 2.0f * std::atan2(y, w);
    ez = 0;
  } else {
    ex = RAD_TO_DEG * std::asin(sinX);
    ey = RAD_TO_DEG * std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = RAD_TO_DEG * std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  }
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0): t is (0, 1.41, 0), v + t * w is (1, 1, 0)
  // and the last cross product removes the x.
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = 2 * (xy + wz) * s.x;
  r.m[2] = 2 * (xz - wy) * s.x;
  r.m[3] = 0;
  r.m[4] = 2 * (xy - wz) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = 2 * (yz + wx) * s.y;
  r.m[7] = 0;
  r.m[8] = 2 * (xz + wy) * s.z;
  r.m[9] = 2 * (yz - wx) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

// Each range maps to -1..1, so its ends must differ: with l = 0 and r = 800, x = 800 gives 2 - 1 =
// 1. z is negated, so -n lands on -1.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::affineInverse() const {
  // Invert the upper 3x3 by cofactors, then the translation.
  const float a = m[0], b = m[4], c = m[8];
  const float d = m[1], e = m[5], f = m[9];
  const float g = m[2], h = m[6], i = m[10];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Mat4 r;
  // A scale of 0 on an axis flattens space and has no inverse; the caller gets a default-built
  // Mat4.
  if (det == 0)
    return r;
  const float k = 1.0f / det;
  r.m[0] = (e * i - f * h) * k;
  r.m[4] = (c * h - b * i) * k;
  r.m[8] = (b * f - c * e) * k;
  r.m[1] = (f * g - d * i) * k;
  r.m[5] = (a * i - c * g) * k;
  r.m[9] = (c * d - a * f) * k;
  r.m[2] = (d * h - e * g) * k;
  r.m[6] = (b * g - a * h) * k;
  r.m[10] = (a * e - b * d) * k;
  const Vec3 t{m[12], m[13], m[14]};
  // Undoes the translation in the inverted axes: scaling by 2 and moving by 6 inverts to 0.5 and
  // -3.
  r.m[12] = -(r.m[0] * t.x + r.m[4] * t.y + r.m[8] * t.z);
  r.m[13] = -(r.m[1] * t.x + r.m[5] * t.y + r.m[9] * t.z);
  r.m[14] = -(r.m[2] * t.x + r.m[6] * t.y + r.m[10] * t.z);
  return r;
}

}  // namespace engine
