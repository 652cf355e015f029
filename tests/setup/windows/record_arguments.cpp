// Writes the arguments that it was started with, one a line, to "arguments.txt", which appears
// whole.

#include <filesystem>
#include <fstream>

int main(int count, char** arguments) {
  {
    std::ofstream record("arguments.part");
    for (int each = 1; each < count; ++each) record << arguments[each] << '\n';
  }
  std::filesystem::rename("arguments.part", "arguments.txt");
}
