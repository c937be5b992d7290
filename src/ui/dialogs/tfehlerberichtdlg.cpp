/*
 * Takes the user's problem description, has the report built on a worker thread while showing its
 * progress, and then tells where the archive lies. BtnSendenClick carries the whole run: it
 * gathers the input from the widgets, starts the thread, waits in a local event loop and reads the
 * result once the thread has ended. The progress callbacks touch the widgets through queued calls,
 * because they are handed to code that runs on the worker. FLaeuft marks the run and blocks
 * reject() until it is over. SetAngaben has to come before sending, since the data is copied at
 * the start of the run.
 */
#include "ui/dialogs/tfehlerberichtdlg.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <QApplication>
#include <QFrame>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include "ui/dialogs/formtexte.h"
#include "ui_tfehlerberichtdlg.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"
#include "utility/nxlogschreiber.h"

TFehlerberichtDlg::TFehlerberichtDlg(QWidget* aParent)
    : QDialog(aParent), ui(std::make_unique<Ui::TFehlerberichtDlg>()), FUebersetzer(FehlerberichtKontext, FormSprache())
{
    ui->setupUi(this);
    // The overlay for progress texts stands above the layout, placed by ShowToolTip.
    FPnlToolTip = new QFrame(this);
    FPnlToolTip->setObjectName(QStringLiteral("PnlToolTip"));
    FPnlToolTip->setFrameShape(QFrame::Box);
    FPnlToolTip->setAutoFillBackground(true);
    FLblToolTip = new QLabel(FPnlToolTip);
    FLblToolTip->setObjectName(QStringLiteral("LblToolTip"));
    FLblToolTip->setAlignment(Qt::AlignCenter);
    FPnlToolTip->hide();
    // Default way of telling the user. The message boxes are modal, so the code after a call to
    // FMeldung goes on when the user has closed the box.
    FMeldung = [this](bool aFehler, const QString& aText) {
        if (aFehler)
            QMessageBox::critical(this, windowTitle(), aText);
        else
            QMessageBox::information(this, windowTitle(), aText);
    };
    connect(ui->BtnSenden, &QPushButton::clicked, this, &TFehlerberichtDlg::BtnSendenClick);
    connect(ui->BtnAbbrechen, &QPushButton::clicked, this, &TFehlerberichtDlg::BtnAbbrechenClick);
    // Without the translation module the dialog keeps the language it was constructed with.
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TFehlerberichtDlg::SetSprache);
    TexteAnwenden();
}

TFehlerberichtDlg::~TFehlerberichtDlg() = default;

QString TFehlerberichtDlg::Text(const char* aID) const
{
    return FUebersetzer.GetTextOrDefault(QString::fromLatin1(aID));
}

void TFehlerberichtDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TFehlerberichtDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(Text("Caption"));
}

void TFehlerberichtDlg::ShowToolTip(const QString& aText)
{
    FLblToolTip->setText(aText);
    FLblToolTip->adjustSize();
    FLblToolTip->move(10, 10);
    // The label sits at (10, 10), so 20 more in each direction leaves a margin of 10 on all sides:
    // a label of 200 x 40 gives a panel of 220 x 60.
    const QSize groesse = FLblToolTip->size() + QSize(20, 20);
    FPnlToolTip->resize(groesse);
    // Centred, kept inside the client area.
    int links = (width() - groesse.width() + 1) / 2;
    int oben = (height() - groesse.height() + 1) / 2;
    // Limits a panel larger than the window to the left edge, so that the start of the text stays
    // visible. Window 300, panel 340: the centred value -19 becomes -40 through min and 0 through
    // max.
    links = std::max(0, std::min(links, width() - groesse.width()));
    oben = std::max(0, std::min(oben, height() - groesse.height()));
    FPnlToolTip->move(links, oben);
    FPnlToolTip->show();
    FPnlToolTip->raise();
    // Drawn with the next pass of the event loop, which runs while the report is built: steps
    // that come in together cost one paint, not one each.
    FPnlToolTip->update();
}

void TFehlerberichtDlg::HideToolTip()
{
    FPnlToolTip->hide();
}

void TFehlerberichtDlg::BtnSendenClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString kopf = Text("Kopf");
    const QString geduld = Text("Geduld");
    ShowToolTip(kopf + QLatin1Char('\n') + geduld);
    // The bar counts finished steps: when step 3 begins it shows 2, and the full 5 is set after
    // success.
    ui->ProgressBarDateien->setRange(0, 5);
    ui->ProgressBarDateien->setValue(0);
    ui->ProgressBarSchreiben->setRange(0, 100);
    ui->ProgressBarSchreiben->setValue(0);
    ui->ProgressBarDateien->show();
    ui->ProgressBarSchreiben->show();

    // A copy of its own for the run. The description is read here because widgets may be used on
    // the GUI thread only.
    TFehlerberichtAngaben angaben = FAngaben;
    angaben.Beschreibung = ui->MemoProblembeschreibung->toPlainText();
    // The report is built on its own thread; its progress comes back here as queued calls.
    TFehlerberichtFortschritt fortschritt;
    fortschritt.Schritt = [this, kopf, geduld](int aSchritt) {
        QMetaObject::invokeMethod(
            this,
            [this, kopf, geduld, aSchritt] {
                ui->ProgressBarDateien->setValue(aSchritt - 1);
                static const char* const schritte[] = {"Konfiguration", "Voranmeldungen", "Logfiles", "Spielerdaten"};
                if (aSchritt >= 1 && aSchritt <= 4)
                    ShowToolTip(kopf + QLatin1Char('\n') + Text(schritte[aSchritt - 1]) + QLatin1Char('\n') + geduld);
            },
            Qt::QueuedConnection);
    };
    // Shared between the worker's callback and the calls queued for the GUI thread, hence atomic
    // and held by shared_ptr. It starts at -1 so that a first share of 0 percent counts as a
    // change too.
    auto letzterAnteil = std::make_shared<std::atomic<int>>(-1);
    auto unterwegs = std::make_shared<std::atomic<bool>>(false);
    fortschritt.Schreiben = [this, letzterAnteil, unterwegs](double aAnteil) {
        // Cut off, not rounded: 0.427 gives 42.
        const int prozent = static_cast<int>(aAnteil * 100.0);
        // The new value is stored even if no call is posted below. When 41, 42 and 43 arrive while
        // one call is waiting, that call shows 43.
        if (letzterAnteil->exchange(prozent) == prozent)
            return;
        // One call on its way at a time, which shows the latest share: the bar draws itself at
        // once on every value, so a backlog of values would be as many paints in a row.
        if (unterwegs->exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, letzterAnteil, unterwegs] {
                // The flag has to be cleared before the share is read. A value arriving in between
                // is then either read here or posts its own call; the other way round the last
                // value could be lost.
                unterwegs->store(false);
                ui->ProgressBarSchreiben->setValue(letzterAnteil->load());
            },
            Qt::QueuedConnection);
    };
    ui->BtnSenden->setEnabled(false);
    ui->BtnAbbrechen->setEnabled(false);
    FLaeuft = true;
    // Starts as an error, so the run counts as failed unless the worker assigns a result.
    tl::expected<TFehlerberichtDateien, QString> ergebnis = tl::make_unexpected(QString());
    {
        QEventLoop warten;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            NxLogAbsturzStapel();
            ergebnis = ErstelleFehlerbericht(angaben, fortschritt);
        }));
        // Connected before the start and queued: even if the thread ends before exec() is reached,
        // the quit waits in the event queue and ends the loop. A direct quit that early would have
        // no effect.
        connect(thread.get(), &QThread::finished, &warten, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        // Input goes nowhere meanwhile; painting and the progress do.
        warten.exec(QEventLoop::ExcludeUserInputEvents);
        // finished is emitted shortly before the thread has really ended. Waiting here lets the
        // QThread object be destroyed and makes ergebnis, which the worker writes by reference,
        // ready to be read.
        thread->wait();
    }
    // The last progress calls, posted before the thread ended.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    FLaeuft = false;
    ui->BtnSenden->setEnabled(true);
    ui->BtnAbbrechen->setEnabled(true);
    // Has to follow the delivery of the posted calls, since a late step call would run ShowToolTip
    // and bring the panel back.
    HideToolTip();
    QApplication::restoreOverrideCursor();
    // On failure the dialog stays open with its buttons enabled again, and FDateien keeps its
    // former content.
    if (!ergebnis) {
        FMeldung(true, MeldungUebersetzen(ergebnis.error(), FUebersetzer.Sprache()));
        return;
    }
    ui->ProgressBarDateien->setValue(5);
    FDateien = *ergebnis;
    QString text = Text("Gespeichert1") + FDateien.Archiv + Text("Gespeichert2");
    if (!FSupportAdresse.isEmpty())
        text += QLatin1Char('\n') + Text("Senden1") + FSupportAdresse + QLatin1Char('.');
    // Fills in the number of logs left out and their size in units of 1024 * 1024 bytes, with a
    // German decimal comma: 5767168 bytes appear as 5,5.
    if (!FDateien.AusgelasseneLogs.isEmpty())
        text += QLatin1Char('\n')
                + Text("Ausgelassen")
                      .arg(FDateien.AusgelasseneLogs.size())
                      .arg(QLocale(QLocale::German).toString(static_cast<double>(FDateien.AusgelasseneBytes) / (1024.0 * 1024.0),
                                                             'f', 1));
    FMeldung(false, text);
    accept();
}

void TFehlerberichtDlg::BtnAbbrechenClick()
{
    reject();
}

void TFehlerberichtDlg::reject()
{
    if (!FLaeuft)
        QDialog::reject();
}

#include "moc_tfehlerberichtdlg.cpp"
