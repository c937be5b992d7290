#pragma once

// Small widget functions every window uses: scrolling a log pane to its last line, asking the
// keyboard state, putting a form's catalogue texts onto its controls, showing a dialog, and
// keeping a window with its frame inside the screen.

#include <QMargins>
#include <QRect>
#include <Qt>

#include <optional>

class QDialog;
class QPlainTextEdit;
class QString;
class QTableView;
class QTextEdit;
class QWidget;
class TTextUebersetzer;

// Moves the caret to the end of the pane's text and scrolls it into view, so the last line
// written shows; the pane's selection and its read-only state are not changed otherwise.
void RichEditZumEnde(QPlainTextEdit* aEdit);
void RichEditZumEnde(QTextEdit* aEdit);

// True while the key is held down now: Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt and
// Qt::Key_Meta, as the window system reports the keyboard at this moment (not as the last input
// event said). Any other key gives false: no window system here reports single keys.
[[nodiscard]] bool TasteGedrueckt(Qt::Key aTaste);

// Puts the catalogue texts of aUebersetzer's context onto the controls of aForm, found by their
// object names: actions and menus, labels, buttons, group boxes, the captions of tab pages, and
// the form's own title (its object name). A control without a catalogue text keeps its text.
void WendeFormtexteAn(QWidget* aForm, const TTextUebersetzer& aUebersetzer);

// The width a cell of aGrid takes to show aText whole in the grid's font, upright or italic (a
// row may be drawn italic), with the style's margins and the grid line.
[[nodiscard]] int ZellenbreiteFuerText(const QTableView& aGrid, const QString& aText);

// Enter and Return in a box of aDialog press no button. Qt hands them to the dialog's default
// button, or to the first button of its tab order that may become one, whatever that button
// does; here the button that has the focus is pressed by them, as by Space, and nothing else.
// For forms whose buttons act at once (registering, removing) rather than confirm the form.
void EnterNurAufFokusknopf(QDialog& aDialog);

// Shows aDialog modally, or hands it to aZeigen when one is set (tests answer dialogs there
// instead of running their event loop).
template <typename TZeigen, typename TDialog>
void ZeigeModal(const TZeigen& aZeigen, TDialog& aDialog)
{
    if (aZeigen)
        aZeigen(aDialog);
    else
        aDialog.exec();
}

// The frame the window system draws around the top-level window aFenster, once it is known:
// none for a window without frame; nullopt while an X11 window manager has not framed the
// window yet (it does so only after the window is shown, and tells its size with a move).
[[nodiscard]] std::optional<QMargins> BekannterRahmen(const QWidget& aFenster);
// The frame to reserve for aFenster before its own is known: that of another framed top-level
// window of the program (the same window manager draws both), else a title bar and borders as
// large as common window managers draw them.
[[nodiscard]] QMargins GeschaetzterRahmen(const QWidget& aFenster);

// The inner geometry (without frame) a window gets so that, with the frame aRahmen around it,
// it lies in the work area aFlaeche: aInnen's size cut to what the area leaves inside the frame
// but not below aMindestens, moved only as far as needed.
[[nodiscard]] QRect FensterInFlaeche(const QRect& aFlaeche, const QRect& aInnen, const QMargins& aRahmen, const QSize& aMindestens);

// Gives the top-level window aFenster the inner geometry aInnen (its position that of the inner
// window), cut and moved as FensterInFlaeche does to lie in the work area of its screen inside the
// frame aRahmen; while the frame is not known (nullopt) room for an estimated one is kept. The
// inner geometry it got.
QRect InBildschirmEinpassen(QWidget& aFenster, const QRect& aInnen, const std::optional<QMargins>& aRahmen);
