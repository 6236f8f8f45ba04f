// A program library with nothing in it but its resource script, for the template registration test.
int dialogFixtureProgram() {
    return 0;
}
