// Test helper: a program that does nothing but stay alive until it is
// terminated (or a minute has passed), so the collector can see it.
#include <windows.h>

int main() {
  Sleep(60000);
  return 0;
}
