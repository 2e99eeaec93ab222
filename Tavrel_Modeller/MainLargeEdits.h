#pragma once

// The main window's edits of large objects (copying one, deleting one, walking every model of a
// large scene): they run as a file is read, on a thread of their own while the window answers.

#include "Tavrel_Modeller/Main.h"

#include <functional>

class QWidget;

namespace RVL {

class PObject;
class PScene;

// An object of this many models or more takes longer to copy than the window may go without
// answering (about a quarter of a second on a fast machine).
constexpr int LargeEditModels = 10000;

// Whether the tree under Root, counted from Models, reaches the bound: counts no further.
bool ReachesLargeEdit(PObject &Root, int Models);

// Whether copying the object is a large edit. Counts no further than the bound: the window
// asks before each edit of an object, however large.
bool IsLargeEdit(const PObject &Object);

// Whether a walk over every model of the scene (its script, its reports) is a large edit.
bool IsLargeScene(PScene &Scene);

// Runs the work of a large edit (copying a large object, deleting one) as a file is read: on a
// thread of its own while the window answers, its input held, the views drawing nothing new and
// the status bar's progress bar showing that it works. What the work throws is thrown here.
// TakesInput as for TRVLFileOperation; Kind says whether the work changes what the views show.
void RunLargeEdit(
    TForm_Main &Main, const std::function<void()> &Work, QWidget *TakesInput = nullptr,
    TForm_Main::TViewsSuspensionKind Kind = TForm_Main::TViewsSuspensionKind::ChangesScene);

// Runs Work as a large edit when Large, else right here.
void RunEditWork(TForm_Main &Main, bool Large, const std::function<void()> &Work);

} // namespace RVL
