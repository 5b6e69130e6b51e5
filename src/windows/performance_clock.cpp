#include "windows/performance_clock.h"

#include "windows/windows_api.h"

namespace kit {
namespace {

constexpr int64_t kTimerHz = 1193182;  // the PC timer's input clock, divided by 65536 per tick

int64_t Counter() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

int64_t TicksFromCounts(int64_t counts, int64_t frequency) {
  if (counts <= 0 || frequency <= 0) return 0;
  // Whole seconds and the rest apart, so that neither product can overflow and no fraction is lost early.
  const int64_t seconds = counts / frequency;
  const int64_t rest = counts % frequency;
  return (seconds * kTimerHz + rest * kTimerHz / frequency) / 65536;
}

PerformanceClock::PerformanceClock() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  start_ = Counter();
}

int64_t PerformanceClock::Ticks() { return TicksFromCounts(Counter() - start_, frequency_); }

LocalTime PerformanceClock::Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace kit
