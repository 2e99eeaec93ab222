#!/usr/bin/env bash
# Runs the tests of the threads that read and write scene files beside the window's, and of the
# render link's threads, in the ThreadSanitizer build (doc/testing.md says how to configure it),
# each program as CTest runs it (under Xvfb where it needs X, as an ordinary user where it tests
# refused permissions). Every report goes into a folder of its own; the run fails when a test
# fails or any report was written, and says how many each entry wrote.
#
#   run-thread-sanitizer.sh [build folder, build/tsan by default]
#
# Not part of ./test.sh: the sanitizer needs a build of its own.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/tsan}
bin=$build/bin
[ -x "$bin/Tavrel3DModellerTests" ] || { echo "no ThreadSanitizer build in $build" >&2; exit 1; }
reports=$(mktemp -d)
# The unprivileged entries write their reports as the user nobody.
chmod 1777 "$reports"
trap 'rm -rf "$reports"' EXIT
xvfb=scripts/run-under-xvfb.sh
alone=scripts/run-gtest-alone.sh
# Refused reads and writes, and saves that keep a file's attributes (as in the modeller's and the
# kernel's CMakeLists.txt).
unprivileged_documents="Documents.RefusedAndDamagedFilesChangeNothing:Documents.FailedSavesKeepTheOldBytesAndTheDocument:Documents.SavingKeepsTheScenesAttributesAndNeverMakesItItsOwnBackup"
status=0
run() {
  local name=$1
  shift
  mkdir -m 1777 "$reports/$name"
  TSAN_OPTIONS="log_path=$reports/$name/report ${TSAN_OPTIONS:-}" "$@" >"$reports/$name.out" 2>&1
  local code=$?
  local count
  count=$(cat "$reports/$name"/report.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer' || true)
  # 77: the program passed and skipped a test that cannot run here (run-gtest-alone.sh).
  if [ "$code" != 0 ] && [ "$code" != 77 ]; then
    status=1
  fi
  if [ "$count" != 0 ]; then
    status=1
    cat "$reports/$name"/report.* >&2
  fi
  echo "$name: exit $code, $count reports"
  if [ "$code" != 0 ] && [ "$code" != 77 ]; then
    tail -n 20 "$reports/$name.out"
  fi
}
# The file operations beside a window that paints, on an X server.
run file-operation-painting "$xvfb" "$alone" "$bin/Tavrel3DModellerTests" \
  --gtest_filter='XvfbFileOperation*' --gtest_brief=1
# Open, save, save as, merge, the texture library's file operation, the render ends that wait for
# an operation (MaterialEditorPreview.ARenderEnding*): the documents' entry.
run documents "$bin/Tavrel3DModellerTests" \
  --gtest_filter="Document*:MaterialEditor*-$unprivileged_documents" --gtest_brief=1
run documents.unprivileged "$alone" --unprivileged "$bin/Tavrel3DModellerTests" \
  --gtest_filter="$unprivileged_documents" --gtest_brief=1
# Copies, cuts, pastes, deletes, undoes and redoes of large objects, run as file operations.
run large-edits "$bin/Tavrel3DModellerTests" --gtest_filter='MainClipboard*' --gtest_brief=1
# The kernel's scene-file reading and saving.
run kernel.scene-files "$bin/Tavrel3DKernelTests" \
  --gtest_filter='SceneFile*:-SceneFileTests.RefusalsBeforeTheSessionIsRead:SceneFileAclOutsideItsGroup.*:*SceneFileKeeps*' \
  --gtest_brief=1
run kernel.saving.unprivileged "$alone" --unprivileged "$bin/Tavrel3DKernelTests" \
  --gtest_filter='SceneFileSaving.*:SceneFileBackups.*:SceneFileInPlace.*:*SceneFileKeeps*-SceneFileSaving.ATakenTemporaryNameIsPassedOver:SceneFileSaving.SavedFromOutside*:SceneFileSaving.AnotherUsers*:SceneFileSaving.AFullFileSystem*' \
  --gtest_brief=1
# The render link and its hand-overs (the calls handed to the GUI thread among them).
run link "$bin/Tavrel3DPovCommunicatorTests" --gtest_brief=1
# The managers, the scenes' one owner (TRVLSceneOwner) among them.
run managers "$bin/Tavrel3DManagersTests" \
  --gtest_filter='-ManagerTest.LaunchWithoutARendererTellsWhereToGetOne' --gtest_brief=1
run managers.unprivileged "$alone" --unprivileged "$bin/Tavrel3DManagersTests" \
  --gtest_filter=ManagerTest.ALaunchedRendererEndsWithTheManagerThatStartedIt --gtest_brief=1
# The launch without a renderer runs from a folder where no renderer host lies beside it.
mkdir "$reports/without-renderer"
cp "$bin/Tavrel3DManagersTests" "$reports/without-renderer/"
run managers.without-renderer "$alone" "$reports/without-renderer/Tavrel3DManagersTests" \
  --gtest_filter=ManagerTest.LaunchWithoutARendererTellsWhereToGetOne --gtest_brief=1
run managers.threads "$bin/Tavrel3DAnimationThreadTests" --gtest_brief=1
exit $status
