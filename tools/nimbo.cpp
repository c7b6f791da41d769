// The nimbo command: maintainers' tool.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::puts("usage: nimbo <hash|signature|similar|find|count|bounds|questions|scan|play|practice> ...");
    return argc < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "nimbo: unknown subcommand '%s'\n", argv[1]);
  return 2;
}
