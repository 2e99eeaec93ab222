#pragma once

namespace RVL {

class TForm_Splash;

// Registers every kernel class with the process's factory registry, with its caption, glyph and
// editing dialogs: the scene factory, 31 model factories, 8 object-property factories, the
// optical-property factory, 45 optical factories and the track factory. Runs only while the
// splash's factories-pending flag is set, and clears it, so a second call does nothing. Shows one
// detail line per class on the splash. The dialogs are those of the main window, the material
// editor and the objects time-line window, which must exist; a dialog missing from them, or a
// class registered already, raises RVL::PException.
void RegisterKernelFactories(TForm_Splash *Splash);

void CreateSceneFactory();
void CreateModelFactories(TForm_Splash *Splash);
void CreateObjectPropertyFactories(TForm_Splash *Splash);
void CreateOpticalPropertyFactories(TForm_Splash *Splash);
void CreateOpticalFactories(TForm_Splash *Splash);
void CreateTrackFactories(TForm_Splash *Splash);

} // namespace RVL
