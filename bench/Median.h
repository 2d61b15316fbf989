#pragma once

// The one median of every benchmark's figures.

#include <algorithm>
#include <vector>

// The middle value; for an even count, the mean of the middle two.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
