// Entry point (the terminal platform comes next).
int main() { return 0; }
