#pragma once

#include <QString>

#include <functional>
#include <string>

namespace RVL {

class TForm_Main;

// Test builds only: drives the plug-ins of a shown main window as a user would and logs what
// happened. It first logs the entries of Create > Plugins ("Probe: plugins A|B"). Request is a
// step and a file, "step:file":
//   build    creates a grass patch from Create > Plugins and a sphere that carries a raw script
//            typed into the script's own editor, and saves the scene as the file;
//   resave   waits for the file that the command line opened, logs the objects of its scene
//            ("Probe: objects A B") and saves it as the file;
//   throwing creates the throwing test shape twice from Create > Plugins, lets the views draw it,
//   clicks the button of its roll-up form,
//            opens the editor of a property of that plug-in twice (closing it after a moment),
//            renders the current frame, saves the scene as the file and opens it again.
// Each step logs "Probe: done" at its end and leaves the window open.
void RunPluginProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                    const QString &Request);

} // namespace RVL
