// A program for the end-to-end tests: sleeps for the given seconds (default
// 4) so that the application collector's poll sees it, then exits 0.
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  int saniye = argc > 1 ? std::atoi(argv[1]) : 4;
  std::this_thread::sleep_for(std::chrono::seconds(saniye));
  return 0;
}
