#include <cstdio>
int main() { std::puts("Refract"); return 0; }
