#include <cstdio>
int main() { std::puts("tessellon"); return 0; }
