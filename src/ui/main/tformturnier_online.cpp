// The main window's pages of the live-score service and of the companion app: each starts and
// stops its worker and mirrors in its controls whether the worker runs. The service's access
// token is typed into a masked edit and never reaches a log. Before the program quits, the
// director hears of the results the result upload has not brought to the federation site.

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "model/kozoomeinstellungen.h"
#include "model/tdaten.h"
#include "model/ports/irueckfrageport.h"
#include "net/tergebnisupload.h"
#include "net/tkozoomworkerv2.h"
#include "net/tworkertask.h"
#include "net/tworkerverbund.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTformturnierOnline = QStringLiteral("TFormTurnier");
// How long closing waits for the result upload to take what was posted to it before it lists
// what is still waiting (the upload takes messages also while a request waits).
constexpr int kUploadListeWarteMs = 2000;
// Items named one by one in the question at the end; the rest are counted.
constexpr qsizetype kUploadListeZeilen = 15;

// The token the service's app mode sends in place of the typed one.
const QString kAppToken = QStringLiteral("app");
// The app back-end's address until the user types another.
const QString kTamberinURL = QStringLiteral("http://localhost/quib.monitor/service/");

template <class T>
T* Neu(QWidget* aEltern, const char* aName)
{
    auto* widget = new T(aEltern);
    widget->setObjectName(QString::fromLatin1(aName));
    return widget;
}

} // namespace

void TFormTurnier::OnlineSeitenEinrichten()
{
    // Streaming page: heading on top; mode and buttons between the edits and the log pane.
    QWidget* kozoom = FUi->TabSheetKozoom;
    auto* kozoomLayout = static_cast<QBoxLayout*>(kozoom->layout());
    kozoomLayout->insertWidget(0, Neu<QLabel>(kozoom, "LblKozoomUeberschrift"));
    // Key and token are the service's access: neither is shown to whoever looks at the screen.
    FUi->LabeledEditKey->setEchoMode(QLineEdit::Password);
    FUi->LabeledEditToken->setEchoMode(QLineEdit::Password);
    RadioButtonLivestream = Neu<QRadioButton>(kozoom, "RadioButtonLivestream");
    RadioButtonApp = Neu<QRadioButton>(kozoom, "RadioButtonApp");
    RadioButtonLivestream->setChecked(true);
    auto* modus = new QButtonGroup(kozoom);
    modus->addButton(RadioButtonLivestream);
    modus->addButton(RadioButtonApp);
    BtnStart = Neu<QPushButton>(kozoom, "BtnStart");
    BtnStop = Neu<QPushButton>(kozoom, "BtnStop");
    BtnStop->setEnabled(false);
    auto* reihe = new QHBoxLayout;
    reihe->setObjectName(QStringLiteral("LayoutKozoomModus"));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButtonLivestream, RadioButtonApp, BtnStart, BtnStop})
        reihe->addWidget(w);
    reihe->addStretch(1);
    kozoomLayout->insertLayout(kozoomLayout->indexOf(FUi->RichEditKozoomLog), reihe);
    connect(RadioButtonLivestream, &QRadioButton::clicked, this, &TFormTurnier::RadioButtonLivestreamClick);
    connect(RadioButtonApp, &QRadioButton::clicked, this, &TFormTurnier::RadioButtonLivestreamClick);
    connect(BtnStart, &QPushButton::clicked, this, &TFormTurnier::BtnStartClick);
    connect(BtnStop, &QPushButton::clicked, this, &TFormTurnier::BtnStopClick);
    connect(FUi->MenuItemKozoom, &QAction::triggered, this, &TFormTurnier::MenuItemKozoomClick);

    // App page: heading, address, buttons, log pane.
    QWidget* app = FUi->TabSheetTamberinApp;
    auto* appLayout = static_cast<QBoxLayout*>(app->layout());
    LabeledEditTamberinURL = Neu<QLineEdit>(app, "LabeledEditTamberinURL");
    LabeledEditTamberinURL->setText(kTamberinURL);
    BtnStartTamberinApp = Neu<QPushButton>(app, "BtnStartTamberinApp");
    BtnStopTamberinApp = Neu<QPushButton>(app, "BtnStopTamberinApp");
    BtnStopTamberinApp->setEnabled(false);
    auto* adresse = new QHBoxLayout;
    adresse->setObjectName(QStringLiteral("LayoutLabeledEditTamberinURL"));
    adresse->addWidget(Neu<QLabel>(app, "LblTamberinURL"));
    adresse->addWidget(LabeledEditTamberinURL, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setObjectName(QStringLiteral("LayoutTamberinKnoepfe"));
    knoepfe->addWidget(BtnStartTamberinApp);
    knoepfe->addWidget(BtnStopTamberinApp);
    knoepfe->addStretch(1);
    appLayout->insertWidget(0, Neu<QLabel>(app, "LblTamberinUeberschrift"));
    appLayout->insertLayout(1, adresse);
    appLayout->insertLayout(2, knoepfe);
    connect(BtnStartTamberinApp, &QPushButton::clicked, this, &TFormTurnier::BtnStartTamberinAppClick);
    connect(BtnStopTamberinApp, &QPushButton::clicked, this, &TFormTurnier::BtnStopTamberinAppClick);

    // "App" in the main menu behind the service's item, hidden from the start.
    MenuItemTamberinApp = new QAction(this);
    MenuItemTamberinApp->setObjectName(QStringLiteral("MenuItemTamberinApp"));
    MenuItemTamberinApp->setVisible(false);
    FUi->HauptMenu->addAction(MenuItemTamberinApp);
    connect(MenuItemTamberinApp, &QAction::triggered, this, &TFormTurnier::MenuItemTamberinAppClick);
    OnlineTexteAnwenden(FUebersetzer.Sprache());
}

void TFormTurnier::OnlineTexteAnwenden(TSprache aSprache)
{
    FOnlineUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(FUi->TabSheetKozoom, FOnlineUebersetzer);
    WendeFormtexteAn(FUi->TabSheetTamberinApp, FOnlineUebersetzer);
    MenuItemTamberinApp->setText(FOnlineUebersetzer.GetTextOrDefault(QStringLiteral("MenuItemTamberinApp")));
}

bool TFormTurnier::OnlineErlaubt() const
{
    return FDaten && FDaten->MultiuserServer();
}

bool TFormTurnier::UploadsBeimBeendenBestaetigt()
{
    IRueckfragePort* rueckfrage = FDaten ? FDaten->Rueckfrage() : nullptr;
    if (!rueckfrage || !FWorker)
        return true;
    const std::vector<TUploadWartend> wartend = WartendeUploads(FWorker->Bus(), kUploadListeWarteMs);
    if (wartend.empty())
        return true;
    // The question in the window's language, the log line in German. One item more than the
    // named ones is named too rather than counted.
    const auto liste = [](const std::vector<TUploadWartend>& aWartend, TSprache aSprache) {
        QStringList zeilen;
        const auto anzahl = static_cast<qsizetype>(aWartend.size());
        for (const TUploadWartend& w : aWartend) {
            if (zeilen.size() == kUploadListeZeilen && anzahl > kUploadListeZeilen + 1) {
                zeilen.append(TTextKatalog::Text(QStringLiteral("FormTurnierOnline"), QStringLiteral("UploadWeitere"), aSprache)
                                  .arg(anzahl - kUploadListeZeilen));
                break;
            }
            zeilen.append(UploadWartendText(w, aSprache));
        }
        return zeilen;
    };
    // The director may stay and let the upload go on, or quit and send them later by hand.
    if (rueckfrage->Bestaetigen(FOnlineUebersetzer.GetTextOrDefault(QStringLiteral("UploadsWartenBeenden"))
                                    .arg(liste(wartend, FOnlineUebersetzer.Sprache()).join(QLatin1Char('\n'))),
                                TRueckfrageKnoepfe::JaNein)
        != TRueckfrageAntwort::Ja)
        return false;
    // Only a program that ends leaves them behind (one that stays goes on sending them), and the
    // upload may have sent some while the director read the question.
    const std::vector<TUploadWartend> amEnde = WartendeUploads(FWorker->Bus(), kUploadListeWarteMs);
    if (!amEnde.empty()) {
        getDefaultLogger()->warn(kModulTformturnierOnline,
                                 QStringLiteral("Beim Beenden noch nicht auf der Verbandsseite: %1")
                                     .arg(liste(amEnde, TSprache::Deutsch).join(QStringLiteral("; "))),
                                 NXLCAT_SHUTDOWN);
    }
    return true;
}

void TFormTurnier::MenuItemKozoomClick()
{
    if (OnlineErlaubt())
        SeiteNachVorn(FUi->TabSheetKozoom);
}

void TFormTurnier::RadioButtonLivestreamClick()
{
    const bool app = RadioButtonApp->isChecked();
    FUi->LabeledEditToken->setEnabled(!app);
    // Only a change of mode moves the token, so a second click keeps what was typed.
    if (app == FKozoomAppModus || !FDaten)
        return;
    FKozoomAppModus = app;
    if (app) {
        FDaten->SetToken(FUi->LabeledEditToken->text());
        FUi->LabeledEditToken->clear();
    } else {
        FUi->LabeledEditToken->setText(FDaten->Token());
    }
}

void TFormTurnier::BtnStartClick()
{
    if (!OnlineErlaubt())
        return;
    const QString key = FUi->LabeledEditKey->text().trimmed();
    const QString url = FUi->LabeledEditURL->text().trimmed();
    const bool app = RadioButtonApp->isChecked();
    const QString token = app ? kAppToken : FUi->LabeledEditToken->text().trimmed();
    if (key.isEmpty() || token.isEmpty() || url.isEmpty())
        return;
    FDaten->StoppeKozoomWorker();
    FDaten->StarteKozoomWorkerV2(key, token, url, app ? 2 : 1);
    for (QWidget* w : std::initializer_list<QWidget*>{FUi->LabeledEditKey, FUi->LabeledEditToken, FUi->LabeledEditURL,
                                                      BtnStart, RadioButtonLivestream, RadioButtonApp})
        w->setEnabled(false);
    BtnStop->setEnabled(true);
    WriteKozoomLog(AntwortInfo, QString(LiveScoreName)
                                    + (app ? QStringLiteral(" App Verbindung aufgebaut...")
                                           : QStringLiteral(" Livestream Verbindung aufgebaut...")));
    const auto gespeichert = SpeichereKozoomEinstellungen(FDaten->KozoomIni(), key, token, url);
    if (!gespeichert) {
        getDefaultLogger()->error(QStringLiteral("TFormTurnier"), gespeichert.error(), NXLCAT_RUNNING);
        WriteKozoomLog(AntwortFehler, gespeichert.error());
    }
}

void TFormTurnier::BtnStopClick()
{
    if (!OnlineErlaubt())
        return;
    FDaten->StoppeKozoomWorker();
    const bool app = RadioButtonApp->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FUi->LabeledEditKey, FUi->LabeledEditURL, BtnStart,
                                                      RadioButtonLivestream, RadioButtonApp})
        w->setEnabled(true);
    FUi->LabeledEditToken->setEnabled(!app);
    BtnStop->setEnabled(false);
    WriteKozoomLog(AntwortInfo, QString(LiveScoreName)
                                    + (app ? QStringLiteral(" App Verbindung beendet!")
                                           : QStringLiteral(" Livestream Verbindung beendet!")));
}

void TFormTurnier::MenuItemTamberinAppClick()
{
    if (OnlineErlaubt())
        SeiteNachVorn(FUi->TabSheetTamberinApp);
}

void TFormTurnier::BtnStartTamberinAppClick()
{
    if (!OnlineErlaubt())
        return;
    const QString url = LabeledEditTamberinURL->text().trimmed();
    if (url.isEmpty())
        return;
    FDaten->StoppeTamberinWorker();
    FDaten->StarteTamberinWorker(url);
    LabeledEditTamberinURL->setEnabled(false);
    BtnStartTamberinApp->setEnabled(false);
    BtnStopTamberinApp->setEnabled(true);
    WriteTamberinLog(AntwortInfo, QStringLiteral("Verbindung aufgebaut..."));
}

void TFormTurnier::BtnStopTamberinAppClick()
{
    if (!OnlineErlaubt())
        return;
    FDaten->StoppeTamberinWorker();
    LabeledEditTamberinURL->setEnabled(true);
    BtnStartTamberinApp->setEnabled(true);
    BtnStopTamberinApp->setEnabled(false);
    WriteTamberinLog(AntwortInfo, QStringLiteral("Verbindung beendet!"));
}
