// The system clipboard's text, in UTF-8. Without a display the clipboard lives in this process.
#pragma once

namespace host {

// True when the clipboard holds non-empty text.
bool ClipboardHasText();
// The clipboard's text (empty when it holds none); release it with FreeClipboardText. Null only
// when the video system is closed.
char* GetClipboardText();
void FreeClipboardText(char* text);
// Puts the text on the clipboard; an empty text empties it. False when the system refused.
bool SetClipboardText(const char* utf8);

}  // namespace host
