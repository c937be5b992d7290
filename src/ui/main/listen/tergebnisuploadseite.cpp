/*
 * Ties the widgets of a settings page to the values held by TDaten and by the running tournament.
 * MenuItemOnlineeinstellungenClick copies the values into the widgets while their signals are
 * blocked; after that the widgets write user changes back through their signals. Page addresses
 * and the account are stored when an edit is finished, ids on each text change. A hide after the
 * first fill posts the saving of the tournament file.
 */
#include "ui/main/listen/tergebnisuploadseite.h"

#include <QHideEvent>

#include "engines/tdisziplin.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "net/tbackgroundworker.h"
#include "ui/dialogs/formtexte.h"
#include "ui_tergebnisuploadseite.h"
#include "utility/nxlogging.h"
#include "utility/ttextuebersetzer.h"

namespace {

// The discipline id edits and their slots.
struct TIDFeld {
    // Pointers to members let one static table serve any page object: FUi.get()->*feld.Edit yields
    // that page's own widget.
    QLineEdit* Ui::TErgebnisUploadSeite::*Edit;
    QLabel* Ui::TErgebnisUploadSeite::*Label;
    int Slot;
};
// The slot is the number given to TTurnier::Disziplin, not the position in this table: 10 is left
// out, so EditIDGVD at position 10 has slot 11.
const TIDFeld IDFelder[] = {
    {&Ui::TErgebnisUploadSeite::EditIDOD, &Ui::TErgebnisUploadSeite::LblIDOD, 0},
    {&Ui::TErgebnisUploadSeite::EditIDOE, &Ui::TErgebnisUploadSeite::LblIDOE, 1},
    {&Ui::TErgebnisUploadSeite::EditIDHD, &Ui::TErgebnisUploadSeite::LblIDHD, 2},
    {&Ui::TErgebnisUploadSeite::EditIDHE, &Ui::TErgebnisUploadSeite::LblIDHE, 3},
    {&Ui::TErgebnisUploadSeite::EditIDDD, &Ui::TErgebnisUploadSeite::LblIDDD, 4},
    {&Ui::TErgebnisUploadSeite::EditIDDE, &Ui::TErgebnisUploadSeite::LblIDDE, 5},
    {&Ui::TErgebnisUploadSeite::EditIDJD, &Ui::TErgebnisUploadSeite::LblIDJD, 6},
    {&Ui::TErgebnisUploadSeite::EditIDJE, &Ui::TErgebnisUploadSeite::LblIDJE, 7},
    {&Ui::TErgebnisUploadSeite::EditIDSD, &Ui::TErgebnisUploadSeite::LblIDSD, 8},
    {&Ui::TErgebnisUploadSeite::EditIDSE, &Ui::TErgebnisUploadSeite::LblIDSE, 9},
    {&Ui::TErgebnisUploadSeite::EditIDGVD, &Ui::TErgebnisUploadSeite::LblIDGVD, 11},
    {&Ui::TErgebnisUploadSeite::EditIDGVE, &Ui::TErgebnisUploadSeite::LblIDGVE, 12},
};

// Null without data or without a tournament, so callers test the result before use.
TTurnier* LaufendesTurnier()
{
    TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// A login or import path typed with the web page in front keeps only the path.
QString OhneWebseite(const QString& aText, const QString& aWebseite)
{
    // With the web page "abc", "abc/login" becomes "/login", while "ABC/login" stays whole because
    // case counts. An empty web page is tested first, since each text starts with an empty string.
    return !aWebseite.isEmpty() && aText.startsWith(aWebseite, Qt::CaseSensitive) ? aText.mid(aWebseite.size()) : aText;
}

} // namespace

TErgebnisUploadSeite::TErgebnisUploadSeite(QWidget* aParent)
    : QWidget(aParent), FUi(std::make_unique<Ui::TErgebnisUploadSeite>())
{
    FUi->setupUi(this);
    // The row after the last one takes the spare height, which keeps the id rows together at the
    // top.
    FUi->LayoutIDs->setRowStretch(FUi->LayoutIDs->rowCount(), 1);
    connect(FUi->ComboBoxVerband, &QComboBox::currentIndexChanged, this, &TErgebnisUploadSeite::ComboBoxVerbandChange);
    connect(FUi->CheckBoxUploadAktiv, &QCheckBox::toggled, this, &TErgebnisUploadSeite::CheckBoxUploadAktivClick);
    connect(FUi->CheckBoxAutomatischerUpload, &QCheckBox::toggled, this, [](bool aAn) {
        if (TDaten* daten = Daten())
            daten->SetAutomatischerUpload(aAn);
    });
    // editingFinished comes with Enter or on leaving the field, so a half-typed address or login
    // is not stored.
    for (QLineEdit* edit : {FUi->LabeledEditVerbandsseite, FUi->LabeledEditLoginseite, FUi->LabeledEditImportseite,
                            FUi->LabeledEditUsername, FUi->LabeledEditPasswort})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { SeiteVerlassen(edit); });
    // Slot -1 stands for the tournament's own id; the discipline edits below pass slots from 0 up.
    connect(FUi->EditTurnierID, &QLineEdit::textChanged, this, [this] { IDGeaendert(FUi->EditTurnierID, -1); });
    for (const TIDFeld& feld : IDFelder) {
        QLineEdit* edit = FUi.get()->*feld.Edit;
        edit->setProperty("Slot", feld.Slot);
        // The edit and the slot are captured by value, as both locals end with the loop pass.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, slot = feld.Slot] { IDGeaendert(edit, slot); });
    }
    WendeTexteAn();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
TErgebnisUploadSeite::~TErgebnisUploadSeite() = default;

void TErgebnisUploadSeite::WendeTexteAn()
{
    const TTextUebersetzer texte(QStringLiteral("ErgebnisUpload"), FormSprache());
    WendeFormtexteAn(*this, texte);
    FUi->LabeledEditUsername->setToolTip(texte.GetTextOrDefault(QStringLiteral("LabeledEditUsername.Hint")));
    FUi->LabeledEditPasswort->setToolTip(texte.GetTextOrDefault(QStringLiteral("LabeledEditPasswort.Hint")));
}

bool TErgebnisUploadSeite::MenuItemOnlineeinstellungenClick()
{
    const TDaten* daten = Daten();
    if (!daten || !daten->MultiuserServer())
        return false;
    {
        // Always "Velmo", whatever the settings hold; showing it is no choice.
        const QSignalBlocker sperre(FUi->ComboBoxVerband);
        // Unblocked, refilling the list would run ComboBoxVerbandChange, which overwrites the
        // stored addresses and empties the login.
        FUi->ComboBoxVerband->clear();
        for (const TVerbandsseite& seite : Verbandsseiten())
            FUi->ComboBoxVerband->addItem(seite.Name);
        FUi->ComboBoxVerband->setCurrentIndex(1);
    }
    {
        // The toggled handlers write to the settings, so they stay quiet while the stored values
        // are only being shown.
        const QSignalBlocker a(FUi->CheckBoxUploadAktiv);
        const QSignalBlocker b(FUi->CheckBoxAutomatischerUpload);
        FUi->CheckBoxUploadAktiv->setChecked(daten->UploadAktiv());
        FUi->CheckBoxAutomatischerUpload->setChecked(daten->AutomatischerUpload());
    }
    // Needs no blockers: setText does not emit editingFinished, the one signal these edits are
    // connected to.
    ZeigeEinstellungen();
    if (const TTurnier* turnier = LaufendesTurnier()) {
        // setText does emit textChanged, which would send the shown id through IDGeaendert and
        // back into the tournament.
        const QSignalBlocker sperre(FUi->EditTurnierID);
        FUi->EditTurnierID->setText(QString::number(turnier->OnlineTurnierID()));
        for (const TIDFeld& feld : IDFelder) {
            QLineEdit* edit = FUi.get()->*feld.Edit;
            const QSignalBlocker sperreID(edit);
            const TDisziplin* disziplin = turnier->Disziplin(feld.Slot);
            edit->setText(disziplin ? QString::number(disziplin->OnlineDisziplinID()) : QString());
        }
    }
    // The blocked check box has not run its handler, so it is called directly to enable or disable
    // the controls; the value it stores is the one just read.
    CheckBoxUploadAktivClick(daten->UploadAktiv());
    FGeoeffnet = true;
    return true;
}

void TErgebnisUploadSeite::ZeigeEinstellungen()
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    FUi->LabeledEditVerbandsseite->setText(daten->VerbandsURL());
    FUi->LabeledEditLoginseite->setText(daten->LoginURL());
    FUi->LabeledEditUsername->setText(daten->LoginUsername());
    FUi->LabeledEditPasswort->setText(daten->LoginPasswort());
    FUi->LabeledEditImportseite->setText(daten->ImportURL());
}

void TErgebnisUploadSeite::ComboBoxVerbandChange(int aIndex)
{
    TDaten* daten = Daten();
    // Qt reports index -1 when nothing is selected, which must not reach the array access below.
    if (!daten || aIndex < 0 || aIndex >= static_cast<int>(Verbandsseiten().size()))
        return;
    const TVerbandsseite& seite = Verbandsseiten()[static_cast<std::size_t>(aIndex)];
    daten->SetVerbandsname(seite.Name);
    daten->SetVerbandsURL(seite.Webseite);
    daten->SetLoginURL(seite.LoginPfad);
    daten->SetImportURL(seite.ImportPfad);
    // The login belonged to the federation chosen before and is not carried over to the new one.
    daten->SetLoginUsername(QString());
    daten->SetLoginPasswort(QString());
    ZeigeEinstellungen();
}

void TErgebnisUploadSeite::CheckBoxUploadAktivClick(bool aAn)
{
    if (TDaten* daten = Daten())
        daten->SetUploadAktiv(aAn);
    // The list type is written out because the pointers have different widget types, from which
    // none could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{
             FUi->ComboBoxVerband, FUi->LblVerband, FUi->CheckBoxAutomatischerUpload, FUi->LabeledEditVerbandsseite,
             FUi->LblVerbandsseite, FUi->LabeledEditLoginseite, FUi->LblLoginseite, FUi->LabeledEditImportseite,
             FUi->LblImportseite, FUi->LabeledEditUsername, FUi->LblUsername, FUi->LabeledEditPasswort,
             FUi->LblPasswort, FUi->LblTurnierID, FUi->EditTurnierID})
        control->setEnabled(aAn);
    const TTurnier* turnier = LaufendesTurnier();
    for (const TIDFeld& feld : IDFelder) {
        // An id can be entered only for a discipline that exists: with the upload on but no
        // discipline in slot 4, EditIDDD and its label stay disabled.
        const bool an = aAn && turnier && turnier->Disziplin(feld.Slot);
        (FUi.get()->*feld.Edit)->setEnabled(an);
        (FUi.get()->*feld.Label)->setEnabled(an);
    }
}

void TErgebnisUploadSeite::SeiteVerlassen(QLineEdit* aEdit)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    const QString text = aEdit->text().trimmed();
    if (aEdit == FUi->LabeledEditVerbandsseite) {
        daten->SetVerbandsURL(text);
    } else if (aEdit == FUi->LabeledEditLoginseite) {
        // The path is cut against the web page stored at this moment; changing the web page later
        // does not cut it again.
        daten->SetLoginURL(OhneWebseite(text, daten->VerbandsURL()));
    } else if (aEdit == FUi->LabeledEditImportseite) {
        daten->SetImportURL(OhneWebseite(text, daten->VerbandsURL()));
    } else if (aEdit == FUi->LabeledEditUsername) {
        // Enter on an unchanged name also finishes the edit; the comparison spares the key file a
        // needless write.
        if (text != daten->LoginUsername()) {
            daten->SetLoginUsername(text);
            SpeichereZugang();
        }
    } else if (aEdit == FUi->LabeledEditPasswort) {
        if (text != daten->LoginPasswort()) {
            daten->SetLoginPasswort(text);
            SpeichereZugang();
        }
    }
    // A running upload that stopped after refused logins tries again with the new values.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskUpload, NachrichtUploadZugang, QVariant());
}

void TErgebnisUploadSeite::SpeichereZugang()
{
    const TDaten* daten = Daten();
    if (!daten)
        return;
    // A failed write is only logged: the new login stays in force in the settings.
    const auto gespeichert =
        SpeichereUploadZugang(daten->ConfigVerz(), {daten->LoginUsername(), daten->LoginPasswort()});
    // The reason names the file, never the values.
    if (!gespeichert)
        getDefaultLogger()->error(QStringLiteral("FormTurnier"), gespeichert.error(), NXLCAT_NONE);
}

void TErgebnisUploadSeite::IDGeaendert(QLineEdit* aEdit, int aSlot)
{
    TTurnier* turnier = LaufendesTurnier();
    if (!turnier)
        return;
    TDisziplin* disziplin = aSlot >= 0 ? turnier->Disziplin(aSlot) : nullptr;
    // Without this return, an id typed for a missing discipline would reach the branch without a
    // discipline below and replace the tournament's id.
    if (aSlot >= 0 && !disziplin)
        return;
    const QString text = aEdit->text().trimmed();
    bool zahl = false;
    // toInt clears the flag for letters, an empty text or a number too large for int, and the
    // stored id then stays. With id 12 in force, typing "12a" shows "12" again; "007" is stored as
    // 7 and shown as "7".
    const int id = text.toInt(&zahl);
    if (zahl) {
        if (disziplin)
            disziplin->SetOnlineDisziplinID(id);
        else
            turnier->SetOnlineTurnierID(id);
    }
    // A text that is no number falls back to the id in force.
    // " 12" shows as "12" too.
    const QString inKraft = QString::number(disziplin ? disziplin->OnlineDisziplinID() : turnier->OnlineTurnierID());
    // Setting the text moves the cursor to the end, so it is done only when the text differs. The
    // blocker stops textChanged from calling this method again.
    if (aEdit->text() != inKraft) {
        const QSignalBlocker sperre(aEdit);
        aEdit->setText(inKraft);
    }
}

// A spontaneous event comes from the window system, for instance on minimising; switching pages
// inside the program is not spontaneous and posts the save. FGeoeffnet is never reset, so this
// holds for each later hide as well.
void TErgebnisUploadSeite::hideEvent(QHideEvent* aEvent)
{
    QWidget::hideEvent(aEvent);
    // Only a page that was shown is left; a hide of the closing window is no leave either.
    if (FGeoeffnet && !aEvent->spontaneous())
        PosteTurnierdateiSpeichern();
}

#include "moc_tergebnisuploadseite.cpp"
