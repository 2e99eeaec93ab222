#pragma once

// The object clipboard's content as bytes, for the system clipboard that carries it to another
// instance of the program. The bytes are a scene file: the signature, the version record, a
// record of what the clipboard holds (its kind, Special, TrackCaption and the keys' frames), then
// the held item's chunk. An object goes inside a session of its own, so that the scene-file
// reader reads it with the scene around it; a sequence, or a set of keys at their frames, goes
// inside a float track of its own. Needs the kernel's factories registered.

#include <string>

namespace RVL {

class PObjectClipboard;
class POpticalClipboard;

// The MIME type under which the bytes go on the system clipboard.
extern const char *const ClipboardMimeType;

// The bytes of what the clipboard holds; empty when it holds nothing, or nothing that can go
// into a file of its own. A model goes without the references that lead outside its own tree
// (to other models, to the scene's declared opticals, to its scene's layers); it is left out
// when its class refuses to stand alone in a scene.
std::string WriteClipboardData(const PObjectClipboard &Clipboard);

// Replaces the clipboard's content by what the bytes hold. Bytes that do not read, or that hold
// an item of a class this program does not know, change nothing: the answer is false and Error
// says why. Never throws for any bytes.
bool ReadClipboardData(const std::string &Bytes, PObjectClipboard &Clipboard, std::string &Error);

// The same for the material editor's clipboard: one optical or one optical property. An optical
// goes without its references to the scene's declared opticals; one that keeps any is left out.
std::string WriteOpticalClipboardData(const POpticalClipboard &Clipboard);
bool ReadOpticalClipboardData(const std::string &Bytes, POpticalClipboard &Clipboard,
                              std::string &Error);

} // namespace RVL
