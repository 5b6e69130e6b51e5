#pragma once
// How fast the index scan reads a large test file, beside `wc -l` of the same file.

#include <string>
#include <vector>

namespace kit::bench {

/// One measured figure of the scan: what was timed, its median in milliseconds and that of the reference.
struct ScanFigure {
  std::string figure;    ///< what was scanned
  double ours_ms = 0;    ///< median time of ScanIndex over the file, in-process, from the page cache
  double wc_ms = 0;      ///< median time of the process `wc -l` over the same file
  double memchr_ms = 0;  ///< median time of reading the file in blocks and counting its line feeds, in-process
};

/// Scans a 10 MiB test file in code page 866 and one in UTF-8 (runs times each) beside `wc -l`.
std::vector<ScanFigure> MeasureScanSpeed(int runs);

}  // namespace kit::bench
