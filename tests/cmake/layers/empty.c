/* Gives the translation unit the one declaration ISO C requires. */
int layers_fixture;
