#include "bench/report.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/cost_report.h"
#include "bench/report_format.h"
#include "bench/report_template.h"
#include "bench/report_text.h"
#include "bench/timing_report.h"
#include "click_engine/click_engine.h"

namespace pressomat::bench {
namespace {

// A table as the template places it: on lines of its own, the line break
// after its last row the template's.
std::string table(const std::function<void(std::ostream&)>& write) {
  std::ostringstream out;
  write(out);
  std::string text = out.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void machineFields(const RunResults& r, const ReportContext& c, TemplateFields& f) {
  f.text["load_at_start"] = r.machine.loadAtStart;
  f.text["load_at_end"] = r.machine.loadAtEnd;
  f.text["busy_percent"] = percent(r.machine.over.busy, 1);
  f.text["busy_cores"] = fixed(r.machine.over.busy * c.cores / 100, 2);
  f.text["stolen_percent"] = percent(r.machine.over.stolen, 1);
}

void timingFields(const RunResults& r, TemplateFields& f) {
  f.text["linux_timing_table"] = table([&](std::ostream& o) { timingTable(o, r.linux); });
  f.text["stalls"] = std::to_string(r.stalls);
  f.text["outside_stalls_table"] = table([&](std::ostream& o) { outsideStallsTable(o, r.linux); });
  f.text["off_beat_table"] = table([&](std::ostream& o) { offBeatTable(o, r.linux); });
  f.shown["wine_timing_measured"] = !r.wine.empty();
  f.text["wine_note"] = r.wineNote;
  f.text["wine_timing_table"] = table([&](std::ostream& o) { timingTable(o, r.wine); });
  f.text["wine_off_beat_table"] = table([&](std::ostream& o) { offBeatTable(o, r.wine); });
}

void costFields(const RunResults& r, TemplateFields& f) {
  f.text["settle_seconds"] = fixed(std::chrono::duration<double>(r.spans.settle).count(), 1);
  f.text["linux_cpu_table"] = table([&](std::ostream& o) { linuxCpuTable(o, r); });
  f.shown["wine_cpu_measured"] = !r.wineCosts.empty();
  f.text["wine_build"] = r.wineBuild;
  f.text["wine_cpu_table"] = table([&](std::ostream& o) { wineCpuTable(o, r); });
  f.text["figures_table"] = table([&](std::ostream& o) { figuresTable(o, r); });
}

void wakeNoiseFields(const RunResults& r, TemplateFields& f) {
  std::vector<Summary> lateness;
  for (const WakeNoise& w : r.wakeNoise) lateness.push_back(w.lateMs);
  const auto of = [&r](double (*field)(const WakeNoise&)) { return medianOf(r.wakeNoise, field); };
  f.text["wakes"] = std::to_string(totalCount(lateness));
  f.text["wake_median"] = fixed(of([](const WakeNoise& w) { return w.lateMs.median; }), 3);
  f.text["wake_p95"] = fixed(of([](const WakeNoise& w) { return w.lateMs.p95; }), 3);
  f.text["wake_worst"] = fixed(of([](const WakeNoise& w) { return w.lateMs.worst; }), 2);
  f.text["wakes_over_1ms"] = fixed(100 * of([](const WakeNoise& w) { return w.shareOver1Ms; }), 2);
}

std::string targetRows(const RunResults& r) {
  return table([&](std::ostream& o) {
    beatTargets(o, r.linux);
    timingTargets(o, "Linux", r.linux);
    timingTargets(o, "Wine", r.wine);
    costTargets(o, r);
  });
}

std::string utcNow() {
  char date[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return date;
}

}  // namespace

std::string renderReport(const RunResults& r, const ReportContext& c) {
  TemplateFields f;
  f.text["date"] = c.date;
  f.text["cores"] = std::to_string(c.cores);
  f.shown["quick"] = r.quick;
  f.text["repeats"] = std::to_string(r.repeats);
  f.shown["once"] = r.repeats == 1;
  machineFields(r, c, f);
  timingFields(r, f);
  costFields(r, f);
  wakeNoiseFields(r, f);
  f.text["target_rows"] = targetRows(r);
  f.text["plot"] = c.plotName;
  f.text["tick_ms"] = std::to_string(ClickEngine::kTickMs);
  return fillTemplate(kReportTemplate, f);
}

void writeReport(const RunResults& results, const std::filesystem::path& markdown,
                 const std::string& plotName) {
  const std::string text =
      renderReport(results, {utcNow(), std::thread::hardware_concurrency(), plotName});
  std::ofstream out(markdown, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + markdown.string());
}

}  // namespace pressomat::bench
