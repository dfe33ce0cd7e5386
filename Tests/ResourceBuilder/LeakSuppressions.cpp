// Fontconfig, which the SVG renderer and the text measurer share, keeps its font lists until the
// process ends and never frees them; the leak checker should not count that against the tests.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:librsvg-2.so\n"
           "leak:libpango\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}
