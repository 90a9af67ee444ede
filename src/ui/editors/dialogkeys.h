#pragma once

// The editing windows keep Escape for the in-place editors of property values: an editor
// takes it as "undo this edit", and the window around it stays open.

#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Whether `focus` lies inside an in-place editor of a property value (a cell editor of a grid,
// a row editor of a property sheet, an editor frame).
bool FocusInPropertyEditor(const QWidget* focus);

// Whether a window should not act on this key press as a dialog does (Escape closing it):
// true for Escape while the focus is inside an in-place editor.
bool KeyBelongsToPropertyEditor(const QKeyEvent* e);

// A plain field of a window's properties gets the same undo: Escape takes it back to the text
// it had before the first key typed since the focus entered it or Return kept the text, and
// `written` (when given) stores that text where typing stores it. The key goes no further, so
// the window stays open.
void UndoLineOnEscape(QLineEdit* line, std::function<void(const QString& text)> written = {});
