// The benchmark's Markdown report: the fixed text of report.md.in, filled
// with what a run found.
#pragma once

#include <filesystem>
#include <string>

#include "bench/results.h"

namespace pressomat::bench {

// What the report says of where and when it was measured, apart from the
// run so that the same run always reads the same.
struct ReportContext {
  std::string date;  // as "2026-01-02 03:04 UTC"
  unsigned cores = 0;
  std::string plotName;  // the plot's file, beside the report
};

std::string renderReport(const RunResults& results, const ReportContext& context);

// Renders the report as of now on this machine and writes it.
void writeReport(const RunResults& results, const std::filesystem::path& markdown,
                 const std::string& plotName);

}  // namespace pressomat::bench
