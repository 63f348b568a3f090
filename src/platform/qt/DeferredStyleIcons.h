#pragma once

namespace platform::qt
{

// Qt's styles make the toolbar extension icons from image files when they are asked for them,
// and reading an image file loads every image format plugin to find the one that reads it. The
// menu bar asks for its extension button's icon when it is made, though the button shows only
// when the menus do not fit. This gives the application a style that forwards everything to the
// one it has, except that those icons read their files when first drawn or measured: the same
// pictures, without the plugins and the decoding at start. Needs a QApplication; call once
// after it is made and before any widget.
void DeferStyleIconFiles();

} // namespace platform::qt
