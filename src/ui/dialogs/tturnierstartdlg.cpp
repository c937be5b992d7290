/*
 * Offers the first choice of the program: new tournament, load, advance registrations or quit.
 * Buttons and menu entries lead to Waehle, which stores the choice in FAuswahl and closes the
 * dialog. The database entries and the language flags act while the dialog stays open. FormCreate
 * reads the state of the data, including FOnline, and TexteAnwenden turns it into words, so they
 * run in that order. Synchronising and importing are done by the functions in FSynchronisieren and
 * FImportieren, each of which may be empty.
 */
#include "ui/dialogs/tturnierstartdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "model/tdaten.h"
#include "model/tzugangsdaten.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tturnierstartdlg.h"
#include "utility/tdatamoduletranslation.h"

namespace {

// The banner across the top: a plain gradient with the program's name and aUntertitel.
QPixmap Banner(int aBreite, int aHoehe, const QString& aUntertitel)
{
    QPixmap bild(aBreite, aHoehe);
    QPainter maler(&bild);
    // The gradient runs from the top left to the bottom right corner, so the banner darkens
    // diagonally towards its beginning.
    QLinearGradient verlauf(0, 0, aBreite, aHoehe);
    verlauf.setColorAt(0, QColor(0x12, 0x2b, 0x4f));
    verlauf.setColorAt(1, QColor(0x2f, 0x6d, 0xb5));
    maler.fillRect(bild.rect(), verlauf);
    maler.setPen(Qt::white);
    maler.setFont(schriften::Sans(40, true));
    // The text keeps 40 pixels free on both sides: a banner of 1000 leaves 920 for it.
    maler.drawText(QRect(40, 40, aBreite - 80, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quib"));
    maler.setFont(schriften::Sans(16));
    maler.drawText(QRect(40, 115, aBreite - 80, 40), Qt::AlignLeft | Qt::AlignVCenter, aUntertitel);
    return bild;
}

// A flag of three stripes (horizontal or vertical).
QPixmap Streifen(const QColor& a1, const QColor& a2, const QColor& a3, bool aSenkrecht)
{
    QPixmap bild(36, 24);
    QPainter maler(&bild);
    const QColor farben[] = {a1, a2, a3};
    for (int i = 0; i < 3; ++i) {
        // Three stripes of 12 make the full width of 36, three of 8 the full height of 24. No
        // pixel is left over, which matters because a new QPixmap starts with undefined content.
        const QRect teil = aSenkrecht ? QRect(i * 12, 0, 12, 24) : QRect(0, i * 8, 36, 8);
        maler.fillRect(teil, farben[i]);
    }
    return bild;
}

// Paints from back to front: blue ground, white diagonals, red diagonals, white cross, red cross.
// Another order would let the diagonals run over the cross. The upright white bar covers columns
// 14 to 21 and the red one 16 to 19, which leaves a white edge of 2 pixels on each side.
QPixmap FlaggeEN()
{
    QPixmap bild(36, 24);
    bild.fill(QColor(0x01, 0x21, 0x69));
    QPainter maler(&bild);
    maler.setPen(QPen(Qt::white, 5));
    maler.drawLine(0, 0, 36, 24);
    maler.drawLine(36, 0, 0, 24);
    maler.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 2));
    maler.drawLine(0, 0, 36, 24);
    maler.drawLine(36, 0, 0, 24);
    maler.fillRect(QRect(14, 0, 8, 24), Qt::white);
    maler.fillRect(QRect(0, 8, 36, 8), Qt::white);
    maler.fillRect(QRect(16, 0, 4, 24), QColor(0xc8, 0x10, 0x2e));
    maler.fillRect(QRect(0, 10, 36, 4), QColor(0xc8, 0x10, 0x2e));
    return bild;
}

// Changes two colours in a copy of the widget's palette and leaves the rest alone. A child widget
// paints its Window colour itself only with autoFillBackground, which the constructor turns on for
// FPnlTooltip.
void SetzeHintergrund(QWidget* aWidget, const QColor& aHintergrund, const QColor& aSchrift)
{
    QPalette palette = aWidget->palette();
    palette.setColor(QPalette::Window, aHintergrund);
    palette.setColor(QPalette::WindowText, aSchrift);
    aWidget->setPalette(palette);
}

} // namespace

TTurnierstartDlg::TTurnierstartDlg(QWidget* aParent)
    : QDialog(aParent), ui(std::make_unique<Ui::TTurnierstartDlg>()), FUebersetzer(TurnierstartKontext, FormSprache())
{
    ui->setupUi(this);
    // Its own task-bar button: the main window is not shown yet.
    setWindowFlag(Qt::Window, true);
    setFixedSize(1000, 600);
    ui->SpracheDE->setPixmap(Streifen(Qt::black, QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00), false));
    ui->SpracheEN->setPixmap(FlaggeEN());
    ui->SpracheFR->setPixmap(Streifen(QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xed, 0x29, 0x39), true));
    ui->SpracheNL->setPixmap(Streifen(QColor(0xae, 0x1c, 0x28), Qt::white, QColor(0x21, 0x46, 0x8b), false));
    // Dutch is not offered here; MenueAufbauen hides its menu entry as well.
    ui->SpracheNL->hide();
    // The descriptions take the width the right-hand column does not need.
    ui->LayMitte->setStretch(0, 3);
    ui->LayMitte->setStretch(1, 1);
    for (QLabel* flagge : {ui->SpracheDE, ui->SpracheEN, ui->SpracheFR, ui->SpracheNL}) {
        flagge->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter watches the mouse for the flags.
        flagge->installEventFilter(this);
    }
    SetzeHintergrund(ui->PnlFooter, QColor(0x12, 0x2b, 0x4f), Qt::white);
    // The footer is not translated: it carries only the program's name.
    ui->PnlFooter->setText(QStringLiteral("Quib"));

    // The panel belongs to no layout: ShowToolTip places it freely above the other controls. As a
    // child of the dialog it is deleted with it.
    FPnlTooltip = new QFrame(this);
    FPnlTooltip->setObjectName(QStringLiteral("PnlTooltip"));
    FPnlTooltip->setAutoFillBackground(true);
    SetzeHintergrund(FPnlTooltip, Qt::gray, Qt::white);
    FLblTooltip = new QLabel(FPnlTooltip);
    FLblTooltip->setObjectName(QStringLiteral("LblTooltip"));
    FLblTooltip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FPnlTooltip->hide();

    // Has to come before FormCreate, which uses FMenuItemTestdatenbank and looks up the database
    // menu by name.
    MenueAufbauen();
    connect(ui->BtnChallenger, &QPushButton::clicked, this, [this] { Waehle(AuswahlNeuesTurnier); });
    connect(ui->BtnLaden, &QPushButton::clicked, this, &TTurnierstartDlg::BtnLadenClick);
    connect(ui->BtnNeueVoranmeldungen, &QPushButton::clicked, this, [this] { Waehle(AuswahlNeueVoranmeldungen); });
    connect(ui->BtnVoranmeldungenBearbeiten, &QPushButton::clicked, this,
            [this] { Waehle(AuswahlVoranmeldungenBearbeiten); });
    connect(ui->BtnBeenden, &QPushButton::clicked, this, [this] { Waehle(AuswahlBeenden); });
    // clicked reports only the user's action, so setting the box from code does not run
    // SetTestumgebung again.
    connect(ui->CheckBoxTestumgebung, &QCheckBox::clicked, this, [this](bool aAn) { SetTestumgebung(aAn); });
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TTurnierstartDlg::SetSprache);
    FormCreate();
    TexteAnwenden();
}

TTurnierstartDlg::~TTurnierstartDlg() = default;

// Builds the menu in code. Each name serves as the first text and as the object name, and Menu and
// MenuItem find the entries by the latter, so a renamed entry has to be renamed where it is looked
// up too.
void TTurnierstartDlg::MenueAufbauen()
{
    FMenue = new QMenuBar(this);
    FMenue->setObjectName(QStringLiteral("MainMenu"));
    layout()->setMenuBar(FMenue);
    const auto menue = [this](const char* aName) {
        QMenu* m = FMenue->addMenu(QString::fromLatin1(aName));
        m->setObjectName(QString::fromLatin1(aName));
        return m;
    };
    const auto eintrag = [](QMenu* aMenue, const char* aName) {
        QAction* a = aMenue->addAction(QString::fromLatin1(aName));
        a->setObjectName(QString::fromLatin1(aName));
        return a;
    };
    QMenu* datei = menue("MenuItemDatei");
    connect(eintrag(datei, "MenuItemBeenden"), &QAction::triggered, this, [this] { Waehle(AuswahlBeenden); });
    QMenu* turnier = menue("MenuItemTurnier");
    connect(eintrag(turnier, "MenuItemNeuesTurnier"), &QAction::triggered, this, [this] { Waehle(AuswahlNeuesTurnier); });
    connect(eintrag(turnier, "MenuItemTurnierLaden"), &QAction::triggered, this, &TTurnierstartDlg::BtnLadenClick);
    // The user administration of the central database is not offered.
    QMenu* benutzer = menue("MenuItemBenutzer");
    eintrag(benutzer, "MenuItemAnmelden");
    eintrag(benutzer, "MenuItemBenutzerAnlegen");
    // Hiding the menu's own action takes the whole menu out of the bar, entries included.
    benutzer->menuAction()->setVisible(false);
    QMenu* sprache = menue("MenuItemSprache");
    const std::pair<const char*, TSprache> sprachen[] = {{"MenuItemDeutsch", TSprache::Deutsch},
                                                         {"MenuItemEnglish", TSprache::Englisch},
                                                         {"MenuItemFrancais", TSprache::Franzoesisch},
                                                         {"MenuItemNederlands", TSprache::Niederlaendisch}};
    for (const auto& paar : sprachen) {
        // A plain copy, not a structured binding: the lambda captures it.
        const TSprache s = paar.second;
        QAction* a = eintrag(sprache, paar.first);
        connect(a, &QAction::triggered, this, [this, s] { SpracheWaehlen(s); });
        a->setVisible(s != TSprache::Niederlaendisch);
    }
    QMenu* datenbank = menue("MenuItemDatenbank");
    FMenuItemSynchronisieren = eintrag(datenbank, "MenuItemSpielerlisteSynchronisieren");
    connect(FMenuItemSynchronisieren, &QAction::triggered, this, &TTurnierstartDlg::SpielerlisteSynchronisierenClick);
    FMenuItemTestdatenbank = eintrag(datenbank, "MenuItemTestdatenbank");
    FMenuItemTestdatenbank->setCheckable(true);
    // Qt switches a checkable action before it emits triggered, so isChecked already gives the new
    // state.
    connect(FMenuItemTestdatenbank, &QAction::triggered, this,
            [this] { SetTestumgebung(FMenuItemTestdatenbank->isChecked()); });
    connect(eintrag(datenbank, "MenuItemSpielerdateiImportieren"), &QAction::triggered, this,
            &TTurnierstartDlg::SpielerdateiImportierenClick);
    menue("MenuItemInfo");
}

// Brings the controls into line with the data; it runs at construction and again from Auffrischen.
// Each access to the data is guarded, so without a TDaten the dialog shows an empty version and
// the offline colours.
void TTurnierstartDlg::FormCreate()
{
    // Closing the window without a choice thereby counts as quitting.
    FAuswahl = AuswahlBeenden;
    const TDaten* daten = Daten();
    ui->LblVersion->setText(QStringLiteral("Quib-Version ") + (daten ? daten->Dateiversion() : QString()));
    const bool mitDatenbank = daten && daten->MitDatenbank();
    // mitDatenbank is true only with data present, so the right-hand side does not follow a null
    // pointer.
    Menu("MenuItemDatenbank")->menuAction()->setVisible(mitDatenbank && daten->Zugangsdaten().UpdateSpielerDBErlauben());
    // Online needs both a server that answers and an active database. TexteAnwenden reads the
    // result for the label's words.
    FOnline = daten && daten->DBServerOnline() && daten->DatenbankAktiv();
    SetzeHintergrund(ui->PnlAnmeldung, FOnline ? QColor(Qt::green) : QColor(Qt::red), FOnline ? Qt::black : Qt::white);
    const bool testDB = daten && daten->Zugangsdaten().PostgreSQLTestDB();
    FMenuItemTestdatenbank->setVisible(testDB);
    ui->CheckBoxTestumgebung->setVisible(testDB);
    if (testDB) {
        const QSignalBlocker still(FMenuItemTestdatenbank);
        FMenuItemTestdatenbank->setChecked(daten->TestDatenbank());
        const QSignalBlocker stillBox(ui->CheckBoxTestumgebung);
        ui->CheckBoxTestumgebung->setChecked(daten->TestDatenbank());
    }
}

// Takes over language and data that changed since the last time. The texts come last, since the
// label of PnlAnmeldung depends on the FOnline that FormCreate sets.
void TTurnierstartDlg::Auffrischen()
{
    FUebersetzer.SetSprache(FormSprache());
    FormCreate();
    TexteAnwenden();
}

QAction* TTurnierstartDlg::MenuItem(const char* aName) const
{
    return findChild<QAction*>(QString::fromLatin1(aName));
}

// Returns nullptr for an unknown name. FormCreate uses the result directly, so "MenuItemDatenbank"
// has to exist by then.
QMenu* TTurnierstartDlg::Menu(const char* aName) const
{
    return findChild<QMenu*>(QString::fromLatin1(aName));
}

// FAuswahl is stored before the dialog closes, so it is in place when the caller gets control
// back. Quitting ends in reject, the other choices in accept.
void TTurnierstartDlg::Waehle(int aAuswahl)
{
    FAuswahl = aAuswahl;
    if (aAuswahl == AuswahlBeenden)
        reject();
    else
        accept();
}

void TTurnierstartDlg::BtnLadenClick()
{
    // Shift and Ctrl held at the click load a tournament file directly.
    const bool direkt = TasteGedrueckt(Qt::Key_Shift) && TasteGedrueckt(Qt::Key_Control);
    // Both keys together give AuswahlTurnierdatei; one of them alone, or none, gives
    // AuswahlWiederherstellen.
    Waehle(direkt ? AuswahlTurnierdatei : AuswahlWiederherstellen);
}

// The menu entry and the check box show the same setting, so a click on either one passes through
// here and sets both. The data are told last; without a TDaten only the controls change.
void TTurnierstartDlg::SetTestumgebung(bool aTest)
{
    {
        const QSignalBlocker still(FMenuItemTestdatenbank);
        FMenuItemTestdatenbank->setChecked(aTest);
        const QSignalBlocker stillBox(ui->CheckBoxTestumgebung);
        ui->CheckBoxTestumgebung->setChecked(aTest);
    }
    if (TDaten* daten = Daten())
        daten->SetTestumgebung(aTest);
}

// Runs the synchronisation and afterwards disables its menu entry if the database is active. That
// happens after a failure too, and the exception is then passed on to the caller.
void TTurnierstartDlg::SpielerlisteSynchronisierenClick()
{
    const auto sperren = [this] {
        if (const TDaten* daten = Daten(); daten && daten->DatenbankAktiv())
            FMenuItemSynchronisieren->setEnabled(false);
    };
    try {
        if (FSynchronisieren)
            FSynchronisieren();
    } catch (...) {
        sperren();
        throw;
    }
    sperren();
}

// Keeps a notice in the middle of the dialog while the import runs. It is taken away on both ways
// out, since an exception would otherwise leave it standing.
void TTurnierstartDlg::SpielerdateiImportierenClick()
{
    ShowToolTip(QPoint(-1, -1), FUebersetzer.GetTextOrDefault(QStringLiteral("SpielerdatenLaden")));
    try {
        if (FImportieren)
            FImportieren();
    } catch (...) {
        HideToolTip();
        throw;
    }
    HideToolTip();
}

void TTurnierstartDlg::ShowToolTip(const QPoint& aPunkt, const QString& aText)
{
    FLblTooltip->setText(aText);
    // The label has to have its final size first, because the panel is measured from it: 5 pixels
    // of margin on each side make the 10.
    FLblTooltip->adjustSize();
    FLblTooltip->move(5, 5);
    FPnlTooltip->resize(FLblTooltip->width() + 10, FLblTooltip->height() + 10);
    QPoint ziel;
    // The point (-1, -1) stands for "centred in the dialog".
    if (aPunkt == QPoint(-1, -1)) {
        ziel = QPoint((width() - FPnlTooltip->width()) / 2, (height() - FPnlTooltip->height()) / 2);
    } else {
        ziel = aPunkt + QPoint(10, 20);
        if (ziel.y() + FPnlTooltip->height() > height())
            ziel.ry() -= FPnlTooltip->height() + 20;
        // A panel that would stick out is moved to the other side of the point. At x = 950 in a
        // width of 1000, a panel of 200 starts at 960, does not fit and goes to 740, so it ends 10
        // pixels left of the point.
        if (ziel.x() + FPnlTooltip->width() > width())
            ziel.rx() -= FPnlTooltip->width() + 20;
    }
    FPnlTooltip->move(ziel);
    FPnlTooltip->show();
    FPnlTooltip->raise();
    // Paints at once instead of waiting for the event loop, which does not get its turn while the
    // import runs in the same call.
    FPnlTooltip->repaint();
}

void TTurnierstartDlg::HideToolTip()
{
    FPnlTooltip->hide();
}

void TTurnierstartDlg::SpracheWaehlen(TSprache aSprache)
{
    // The module tells every translator that follows it, this screen included.
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        modul->SetSprache(aSprache);
    // Called directly as well, so the screen changes its language even without a translation
    // module. With one, the same language is merely set a second time.
    SetSprache(aSprache);
}

void TTurnierstartDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TTurnierstartDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    ui->PnlAnmeldung->setText(FUebersetzer.GetTextOrDefault(FOnline ? QStringLiteral("DatenbankOnline")
                                                                    : QStringLiteral("DatenbankOffline")));
    // The banner's words are a picture: its name says them to whoever cannot see it.
    const QString untertitel = FUebersetzer.GetTextOrDefault(QStringLiteral("Banner"));
    // The subtitle is painted into the picture, so a change of language needs a new one. Its width
    // of 1000 matches the fixed width of the dialog.
    ui->ImageBanner->setPixmap(Banner(1000, 200, untertitel));
    ui->ImageBanner->setAccessibleName(QStringLiteral("Quib ") + untertitel);
}

// Turns a mouse button released on a flag into a choice of language. Returning true ends the
// handling of that event; everything else goes on to QDialog.
bool TTurnierstartDlg::eventFilter(QObject* aObjekt, QEvent* aEreignis)
{
    if (aEreignis->type() == QEvent::MouseButtonRelease) {
        const std::pair<QObject*, TSprache> flaggen[] = {{ui->SpracheDE, TSprache::Deutsch},
                                                         {ui->SpracheEN, TSprache::Englisch},
                                                         {ui->SpracheFR, TSprache::Franzoesisch},
                                                         {ui->SpracheNL, TSprache::Niederlaendisch}};
        for (const auto& [flagge, sprache] : flaggen) {
            if (aObjekt == flagge) {
                SpracheWaehlen(sprache);
                return true;
            }
        }
    }
    return QDialog::eventFilter(aObjekt, aEreignis);
}

#include "moc_tturnierstartdlg.cpp"
