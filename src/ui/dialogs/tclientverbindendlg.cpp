/*
 * Asks for the server address and port before a client connects. The constructor fills the edits
 * from the settings and starts in the cancelled state; only the connect button copies the edits
 * into the result fields and clears that state, while every other way out runs through reject. The
 * caller reads the outcome from the getters after the dialog has closed. A language change while
 * it is open relabels the controls and leaves the typed values alone.
 */
#include "ui/dialogs/tclientverbindendlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/schriften.h"
#include "ui_tclientverbindendlg.h"
#include "utility/nxfunktionsspur.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/unitutility.h"

namespace {

const QString kModulTclientverbindendlg = QStringLiteral("TClientVerbindenDlg");

// The banner: the program's name on a gradient in the given colours.
QPixmap Banner(int aBreite, QColor aOben, QColor aUnten)
{
    QPixmap bild(aBreite, 200);
    QPainter maler(&bild);
    QLinearGradient verlauf(0, 0, 0, bild.height());
    verlauf.setColorAt(0, aOben);
    verlauf.setColorAt(1, aUnten);
    maler.fillRect(bild.rect(), verlauf);
    maler.setPen(Qt::white);
    maler.setFont(schriften::Sans(40, true));
    // Taking 20 pixels off the bottom of the rectangle lifts the vertically centred name by 10,
    // which leaves room for the line below it.
    maler.drawText(bild.rect().adjusted(40, 0, 0, -20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quib-Client"));
    maler.setFont(schriften::Sans(14));
    maler.drawText(bild.rect().adjusted(44, 0, 0, -30), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Tischfußball-Turniere im Netzwerk"));
    return bild;
}

} // namespace

TClientVerbindenDlg::TClientVerbindenDlg(QWidget* aParent)
    : QDialog(aParent), ui(std::make_unique<Ui::TClientVerbindenDlg>()), FUebersetzer(ClientVerbindenKontext, FormSprache())
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTclientverbindendlg, QStringLiteral("FormCreate"));
    ui->setupUi(this);
    setFont(schriften::Sans(9));
    setFixedSize(990, 435);
    ui->ImageVelmo->setPixmap(Banner(990, QColor(0, 51, 102), QColor(0, 110, 170)));
    // The second banner stays hidden (the form hides it), so it gets no picture.

    FAbgebrochen = true;
    TDateiversion version;
    QString versionText;
    GetDateiversion(QCoreApplication::applicationFilePath(), version, versionText);
    ui->LblVersion->setText(versionText);
    // These defaults stay in the edits only when there is no data hub to read the settings from.
    QString server = QStringLiteral("127.0.0.1");
    int port = StandardPort;
    if (const TDaten* daten = Daten()) {
        server = daten->Einstellungen().QuibServerIP();
        port = daten->Einstellungen().QuibServerPort();
    }
    ui->LabeledEditServer->setText(server);
    ui->LabeledEditPort->setText(QString::number(port));

    connect(ui->ButtonVerbinden, &QPushButton::clicked, this, &TClientVerbindenDlg::ButtonVerbindenClick);
    connect(ui->BtnBeenden, &QPushButton::clicked, this, &TClientVerbindenDlg::BtnBeendenClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TClientVerbindenDlg::SetSprache);
    TexteAnwenden();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
TClientVerbindenDlg::~TClientVerbindenDlg() = default;

void TClientVerbindenDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TClientVerbindenDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(FUebersetzer.GetTextOrDefault(QStringLiteral("Caption")));
}

void TClientVerbindenDlg::ButtonVerbindenClick()
{
    FServer = ui->LabeledEditServer->text().trimmed();
    bool zahl = false;
    const int port = ui->LabeledEditPort->text().trimmed().toInt(&zahl);
    // Text such as "abc" or an empty edit falls back to StandardPort, so the dialog still closes
    // with a port set.
    FPort = zahl ? port : StandardPort;
    // Cleared before accept, so that whoever reacts to the dialog closing already sees the final
    // result.
    FAbgebrochen = false;
    accept();
}

void TClientVerbindenDlg::BtnBeendenClick()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTclientverbindendlg, QStringLiteral("BtnBeendenClick"));
    reject();
}

void TClientVerbindenDlg::reject()
{
    // The quit button, Escape and the window's frame all end here: the client is not started.
    FAbgebrochen = true;
    QDialog::reject();
}

void TClientVerbindenDlg::showEvent(QShowEvent* aEreignis)
{
    QDialog::showEvent(aEreignis);
    const QScreen* bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (bildschirm) {
        // Centring uses the frame, title bar included, because move places the frame's corner and
        // not the content's. The available geometry leaves out task bars.
        QRect rahmen = frameGeometry();
        rahmen.moveCenter(bildschirm->availableGeometry().center());
        move(rahmen.topLeft());
    }
}

#include "moc_tclientverbindendlg.cpp"
