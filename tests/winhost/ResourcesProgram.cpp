// A program that carries only the desktop program's Windows resources
// (ozodeck.rc), so that the Qt-free build compiles them and the tests can
// read them back.
int main() { return 0; }
