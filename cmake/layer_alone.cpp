// The program of a layer linked alone (src/CMakeLists.txt): it only has to link.
int main() { return 0; }
