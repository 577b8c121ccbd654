# Runs the benchmark on its tiny setting and checks that it left its report:
# the timing table with a row for each scenario, and the plot as a PNG.
# No figure is judged.
execute_process(COMMAND ${RUN} --quick --no-build --out ${OUT}
                WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bench/run --quick failed: ${status}")
endif()

file(READ ${OUT}/results.md report)
foreach(expected
    "The machine's load: load averages"
    "| Scenario | Promised | Who | Periods | Mean | Median | p95 | Stddev | Mean / promised | Within 1 ms |"
    "| Auto-Click On/Off, delay 0 | 15 | ours |"
    "| Auto-Click On/Off, delay 15 | 15 | ours |"
    "| Auto-Click On/Off, delay 100 | 105 | ours |"
    "| Auto-Click On/Off, delay 1000 | 1005 | ours |"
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
