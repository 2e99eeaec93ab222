#!/bin/bash
# The compiler launcher: ccache, after making the batch files of a unity build name their sources
# relative to themselves.
#
#   ccache-launcher.sh SOURCE_ROOT CCACHE COMPILER ARGUMENTS...
#
# CMake writes each batch (…/Unity/unity_N_cxx.cxx) as #include lines with the sources' absolute
# paths. ccache rewrites absolute paths under its base folder on the command line, not inside a
# source, so a clone in another folder would hash other text and never hit the cache. The batch is
# compiled from a copy beside it whose includes go up from its own folder instead; the build folder
# has the same shape in every clone, so the copy's text and the preprocessed output are the same.
root=$1
ccache=$2
shift 2
args=("$@")
for i in "${!args[@]}"; do
  case ${args[$i]} in
    */Unity/unity_*_cxx.cxx | */Unity/unity_*_c.c)
      batch=${args[$i]}
      [ -f "$batch" ] || break
      folder=$(dirname "$batch")
      up=$(realpath -m --relative-to="$folder" "$root")
      copy="${batch%.*}.relative.${batch##*.}"
      sed "s|^#include \"$root/|#include \"$up/|" "$batch" >"$copy.$$" && mv -f "$copy.$$" "$copy"
      args[$i]=$copy
      break
      ;;
  esac
done
exec "$ccache" "${args[@]}"
