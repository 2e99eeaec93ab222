#!/usr/bin/env bash
# Lists every figure that the benchmarks' JSON outputs (--benchmark_out) report beside its target,
# as RVLBenchTarget.h labels it ("what <= target met"), and the cases that stopped with an error.
# Where the runs were repeated the median stands for them, and whether the target holds is decided
# again on it. Exits 1 when a case reported an error.
# Usage: bench/summary.sh OUT.json...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 OUT.json..." >&2; exit 2; }

jq -r '
  .benchmarks as $all
  | [$all[] | select(.run_type == "aggregate" and .aggregate_name == "median") | .run_name] as $medians
  # Aggregates carry no label: theirs is that of their runs.
  | (reduce ($all[] | select(.run_type != "aggregate" and .label != null)) as $run
       ({}; .[$run.run_name] = $run.label)) as $labels
  | $all[]
  | select(if .run_type == "aggregate" then .aggregate_name == "median"
           else (.run_name as $r | $medians | index($r) | not) end)
  | .label = (.label // $labels[.run_name])
  | if .error_occurred then ["error", .name, .error_message]
    elif (.figure != null and .target != null and ((.label // "") | test(" [<>]= ")))
    then (.label | capture("^(?<what>.*) (?<sense>[<>]=) ")) as $l
         | ["target", .name, (.figure | tostring), $l.sense, (.target | tostring),
            (if ($l.sense == "<=" and .figure <= .target) or ($l.sense == ">=" and .figure >= .target)
             then "met" else "MISSED" end), $l.what]
    else ["none", .name] end
  | @tsv' "$@" |
  awk -F'\t' '
    $1 == "target" { printf "%-58s %10.4g  %s %-8.4g %-6s  %s\n", $2, $3, $4, $5, $6, $7;
                     if ($6 == "met") met++; else missed++ }
    $1 == "error"  { errors[++e] = $2 ": " $3 }
    $1 == "none"   { none[++n] = $2 }
    END {
      printf "%d targets met, %d missed.\n", met, missed
      if (n) { printf "No target reported by:"; for (i = 1; i <= n; i++) printf " %s", none[i]; print "" }
      for (i = 1; i <= e; i++) print "ERROR " errors[i]
      exit e > 0
    }'
