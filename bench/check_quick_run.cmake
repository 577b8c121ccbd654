# Runs the benchmark on its tiny setting and checks that it left its report
# where it was told: the timing table with a row for each scenario, and the
# plot as a PNG; and that it left the committed report and the rest of
# bench/ in the checkout as they were. No figure is judged.

# What bench/ holds, and the committed report's contents.
function(snapshot_bench into)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE}/bench ${SOURCE}/bench/*)
  list(SORT files)
  set(state "${files}")
  foreach(committed results.md periods.png)
    if(EXISTS ${SOURCE}/bench/${committed})
      file(SHA256 ${SOURCE}/bench/${committed} hash)
      string(APPEND state ";${committed}=${hash}")
    endif()
  endforeach()
  set(${into} "${state}" PARENT_SCOPE)
endfunction()

snapshot_bench(before)
file(REMOVE ${OUT}/results.md ${OUT}/periods.png)
execute_process(COMMAND ${RUN} --quick --no-build --out ${OUT}
                WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bench/run --quick failed: ${status}")
endif()
snapshot_bench(after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "bench/run --out ${OUT} changed bench/ in the checkout:\n"
                      "before: ${before}\nafter: ${after}")
endif()

file(READ ${OUT}/results.md report)
foreach(expected
    "The machine's load: load averages"
    "| Scenario | Promised | Who | Periods | Mean | Median | p95 | Stddev | Mean / promised | Within 1 ms |"
    "| Auto-Click On/Off, delay 0 | 15 | ours |"
    "| Auto-Click On/Off, delay 15 | 15 | ours |"
    "| Auto-Click On/Off, delay 100 | 105 | ours |"
    "| Auto-Click On/Off, delay 1000 | 1005 | ours |"
    "| Auto-Click On/Off, delay 100, beside two busy loops | 105 | ours |"
    "| Click while button is down, delay 100 | 105 | ours |"
    "| | | ours / xdotool | |"
    "| Scenario | Who | Periods kept | Mean | Median | p95 | Stddev | Within 1 ms |"
    "| State | Who | Program | X server | Together | Target |"
    "| Started, nothing latched, "
    "| | `xinput test-xi2 --root` | "
    "| Paused, "
    "| Clicking at delay 0, three buttons latched, "
    "| The same with the window on the screen, "
    "| Resident when paused: the program's own "
    "| Peak resident memory |"
    "| Start-up, launch to mapped window: median |")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "results.md lacks \"${expected}\":\n${report}")
  endif()
endforeach()
# A timing row whose figures are all missing would mean no click was seen.
if(report MATCHES "\\| ours \\| 0 \\|")
  message(FATAL_ERROR "a scenario recorded no clicks:\n${report}")
endif()

file(READ ${OUT}/periods.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "periods.png is not a PNG")
endif()
