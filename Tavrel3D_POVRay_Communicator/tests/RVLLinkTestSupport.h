#pragma once

// What the render link's tests share: a private home per test, the scripted peer processes and a
// scripted prompt service. They wait for the GUI thread's queued calls with TestSupport::WaitUntil.

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace RVL {

// Answers prompts from a queue (OK, or No for questions, once it is empty) and records them.
class TScriptedPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &prompt) override;

  std::vector<TRVLPrompt> Shown;
  std::deque<int> Answers;
  // How long a box stays open before its answer, as a user reads it: a modal box runs the event
  // loop meanwhile, so what the program's threads hand over runs inside it.
  int ReadingMs = 0;
};

// How long a step of the link may take at most: the peer's answer, a queued call to the GUI
// thread. A limit that only a hung link reaches, however loaded the machine: every wait ends on
// the event it waits for.
inline constexpr int LinkMilliseconds = 60000;

// A peer process; killed and reaped when the object goes.
class TLinkPeer {
public:
  TLinkPeer() = default;
  TLinkPeer(const TLinkPeer &) = delete;
  TLinkPeer &operator=(const TLinkPeer &) = delete;
  ~TLinkPeer();

  // Starts RVLLinkPeer with the script; its log goes to LogFile().
  void Start(const std::string &script);
  // Kills it with SIGKILL and reaps it, so that it is gone from the process table.
  void Kill();
  // Waits for the process to end by itself; its exit code, or -1 when it did not end in time.
  int WaitExit(int milliseconds);
  pid_t Pid() const { return FPid; }
  // Sends the signal while the process runs or is unreaped; false once reaped or when it never
  // started, whose number -1 would have the signal go to every process of the user.
  bool Signal(int signal) const;
  std::string LogFile() const { return FLog; }
  std::vector<std::string> Log() const;
  // Waits (letting queued calls run) until the log holds a line that begins with `prefix`.
  bool WaitForLine(const std::string &prefix, int milliseconds = LinkMilliseconds) const;
  int CountLines(const std::string &prefix) const;

  static std::string PeerPath();

private:
  pid_t FPid = -1;
  std::string FLog;
};

// The processes (other than this one) that were started while the environment variable held
// this value, which they inherited, however far they went from this process (a renderer started
// detached): pid and name. Zombies, kernel threads and processes of other users are not seen; one
// caught in the midst of its exec, which shows no environment yet, is read again once it shows it.
std::vector<std::pair<pid_t, std::string>> ProcessesMarked(const std::string &variable,
                                                           const std::string &value);
// The same, read from a process table laid out as /proc is.
std::vector<std::pair<pid_t, std::string>>
ProcessesMarkedIn(const std::string &table, const std::string &variable, const std::string &value);

// Sends the signal (0: none, only asked) to the process while it still carries the mark: a
// number noted earlier may name another program by now, once the marked one ended. True when it
// was sent.
bool SignalMarked(pid_t pid, int signal, const std::string &variable, const std::string &value);

// Gives each test its own HOME and XDG folders (so parallel tests never share a link), a
// scripted prompt service and a place for peer logs. Every test ends what it starts: each
// process started during it carries the test's mark in its environment, and one still running
// when the test's own tear-down is done (after a grace for those told to end) fails the test,
// named, and is killed.
class TLinkTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string Folder() const { return FFolder; }
  // The test's mark, which every process started during it carries (ProcessesMarked).
  std::string Mark() const { return FMark; }
  std::string PeerLog(const std::string &name) const { return FFolder + "/" + name + ".log"; }
  static void WriteFile(const std::string &path, const std::string &text);
  static std::string ReadFile(const std::string &path);

  TScriptedPrompts Prompts;

  // The variable that carries each test's mark.
  static constexpr const char *MarkVariable = "TAVREL_LINK_TEST";

private:
  std::string FFolder;
  std::string FMark;
  TRVLPromptService *FOldPrompts = nullptr;
};

} // namespace RVL
