// The result upload of one discipline against a stand-in of the federation web site on
// loopback: the login page's hidden fields, the login's field order, the session cookie carried
// to the import, the file fields, and the chosen federation's import address.

#include <gtest/gtest.h>

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "engines/tdisziplin.h"
#include "model/tzugangsdaten.h"
#include "net/onlinehttp.h"
#include "net/tergebnisuploaddirekt.h"
#include "verbandsstandin.h"
#include "workertestumgebung.h"

namespace {

using workertest::WarteBis;

TEST(ErgebnisUploadTeile, LoginSeiteUndFormular)
{
    // The field x stands before the return field and must be passed over. Of the field behind it
    // the name matters, not the value: "f00d" is what the login has to send back.
    const auto formular = LeseLoginSeite(QStringLiteral(
        "<input type=\"hidden\" name=\"x\" value=\"0\"><input type=\"hidden\" name=\"return\" value=\"aGk=\" />"
        "<p>text</p><input type=\"hidden\" name=\"f00d\" value=\"1\" />"));
    ASSERT_TRUE(formular.has_value());
    EXPECT_EQ(formular->Rueckgabe, QStringLiteral("aGk="));
    EXPECT_EQ(formular->EinmalFeld, QStringLiteral("f00d")) << "the field behind the return value";
    // Both parts are needed: a page without the return field gives no form, and neither does one
    // where no further hidden field follows it.
    EXPECT_FALSE(LeseLoginSeite(QStringLiteral("<input type=\"hidden\" name=\"f00d\" value=\"1\">")).has_value());
    EXPECT_FALSE(LeseLoginSeite(QStringLiteral("<input type=\"hidden\" name=\"return\" value=\"a\">")).has_value());

    // Values are percent-encoded, so "p&w=1" travels as p%26w%3D1; a bare & would begin a new
    // field. The one-time field comes last, with its name as the key and 1 as the value.
    EXPECT_EQ(LoginFormularDaten(QStringLiteral("tl"), QStringLiteral("p&w=1"), *formular),
              QByteArray("username=tl&password=p%26w%3D1&remember=yes&Submit=Anmelden&option=com_users"
                         "&task=user.login&return=aGk%3D&f00d=1"));
    EXPECT_EQ(LoginFormularDaten(QString(), QString(), {QString(), QStringLiteral("f")}),
              QByteArray("remember=yes&Submit=Anmelden&option=com_users&task=user.login&f=1"))
        << "empty values are left out";

    EXPECT_EQ(SeitenAdresse(QStringLiteral("a.example/index.php"), QStringLiteral("/login")),
              QStringLiteral("http://a.example/index.php/login"));
    EXPECT_EQ(SeitenAdresse(QStringLiteral("https://a.example/index.php"), QStringLiteral("/termine")),
              QStringLiteral("https://a.example/index.php/termine"));
}

// Which files go: (preliminaries ended, which files exist) -> the fields in order.
TEST(ErgebnisUploadTeile, DateienNachStand)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // Returns the path in either case but creates the file just when aDa is true, so a discipline
    // can name a result file that does not exist.
    const auto datei = [&](const char* aName, bool aDa) {
        const QString pfad = ordner.filePath(QString::fromLatin1(aName));
        if (aDa) {
            QFile f(pfad);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        return pfad;
    };
    // While the preliminaries run, their file alone goes as "daten". Once they have ended, "daten"
    // needs the professional file, and the preliminaries move to "daten_vorrunde" at the end.
    // Without the amateur file "daten_zusatzrunde" drops out, and the rookie file keeps
    // "daten_zusatzrunde2" instead of moving up.
    const struct {
        bool Beendet;
        bool Vorrunde, Profi, Amateur, Rookie;
        const char* Felder;
    } faelle[] = {
        {false, true, true, true, true, "daten"},
        {false, false, true, true, true, ""},
        {true, true, false, true, true, ""},  // no professional file: nothing at all
        {true, true, true, false, true, "daten,daten_zusatzrunde2,daten_vorrunde"},
        {true, true, true, true, true, "daten,daten_zusatzrunde,daten_zusatzrunde2,daten_vorrunde"},
    };
    int n = 0;
    for (const auto& fall : faelle) {
        // Each row starts with an empty folder; files left from the row before would otherwise
        // count as existing.
        QDir(ordner.path()).removeRecursively();
        QDir().mkpath(ordner.path());
        TDisziplin disziplin;
        disziplin.SetVorrundeBeendet(fall.Beendet);
        disziplin.SetErgebnisseVorrunde(datei("v.xml", fall.Vorrunde));
        disziplin.SetErgebnisseProfiKO(datei("p.xml", fall.Profi));
        disziplin.SetErgebnisseAmateurKO(datei("a.xml", fall.Amateur));
        disziplin.SetErgebnisseRookieKO(datei("r.xml", fall.Rookie));
        QStringList felder;
        // Collects the field names in the order in which they would be sent; the paths are not
        // compared.
        for (const auto& [feld, pfad] : UploadDateien(disziplin))
            felder << feld;
        EXPECT_EQ(felder.join(QLatin1Char(',')), QLatin1String(fall.Felder)) << n++;
    }
}

class ErgebnisUploadTest : public workertest::WorkerTest
{
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        ASSERT_TRUE(fOrdner.isValid());
        fVorrunde = fOrdner.filePath(QStringLiteral("vorrunde.xml"));
        QFile datei(fVorrunde);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("<vorrunde>Ergebnis</vorrunde>");
        // No bracket results are set and the preliminaries are not marked as ended, so this one
        // file is the whole upload and goes as "daten".
        fDisziplin.SetErgebnisseVorrunde(fVorrunde);
        // The number must turn up again in the import form as turnierdisziplinid.
        fDisziplin.SetOnlineDisziplinID(815);
        // The chosen federation: the login page at "/login", the import page of its own.
        fDaten->SetVerbandsURL(fSeite.Webseite());
        fDaten->SetLoginURL(QStringLiteral("/login"));
        // The import path is a setting of its own, so the tests can tell a request to the chosen
        // federation from one to the login page by its path.
        fDaten->SetImportURL(QStringLiteral("/test-verbandsliga-a"));
        fDaten->SetLoginUsername(QStringLiteral("turnierleitung"));
        fDaten->SetLoginPasswort(QStringLiteral("geheim"));
    }

    // Runs one upload to its end and returns the error text; an empty string means success. The
    // upload works asynchronously, so the function starts it and waits until Beendet has been
    // received.
    QString Lauf(TErgebnisUploadDirekt& aUpload)
    {
        QStringList ende;
        const auto verbindung = QObject::connect(&aUpload, &TErgebnisUploadDirekt::Beendet,
                                                 [&ende](const QString& aFehler) { ende.append(aFehler); });
        // A non-fatal check, because the fatal ones cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(aUpload.UploadErgebnisse(&fDisziplin));
        EXPECT_TRUE(WarteBis([&] { return !ende.isEmpty(); }));
        // The handler refers to the local list. Some tests run the same uploader again, and a
        // connection left in place would then write into a list that no longer exists.
        QObject::disconnect(verbindung);
        // A run that did not end in time gets a text of its own, so it cannot be mistaken for the
        // empty string of a success.
        return ende.isEmpty() ? QStringLiteral("kein Ende") : ende.first();
    }

    // Answers http and https on one port.
    TVerbandsStandin fSeite{"/index.php/termine", TStandinProtokoll::Beide};
    QTemporaryDir fOrdner;
    QString fVorrunde;
    TDisziplin fDisziplin;
};

TEST_F(ErgebnisUploadTest, LoginUndImportAnDenGewaehltenVerband)
{
    TErgebnisUploadDirekt upload;
    EXPECT_EQ(Lauf(upload), QString());
    // Login page, login and import, in this order. The assertion guards the three references
    // below.
    ASSERT_EQ(fSeite.Anfragen.size(), 3);
    const TStandinAnfrage& seite = fSeite.Anfragen[0];
    const TStandinAnfrage& login = fSeite.Anfragen[1];
    const TStandinAnfrage& import = fSeite.Anfragen[2];
    EXPECT_EQ(seite.Methode, "GET");
    EXPECT_EQ(login.Methode, "POST");
    EXPECT_EQ(login.Pfad, "/index.php/login");
    EXPECT_EQ(login.Kopf.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(login.Rumpf, "username=turnierleitung&password=geheim&remember=yes&Submit=Anmelden&option=com_users"
                           "&task=user.login&return=aW5kZXgucGhw&a1b2c3=1");
    // The cookie is already present at the login, so it was handed out with the login page and
    // kept from there.
    EXPECT_TRUE(login.Kopf.value("cookie").contains("sitzung=s3cr3t"));

    EXPECT_EQ(import.Methode, "POST");
    EXPECT_EQ(import.Pfad, "/index.php/test-verbandsliga-a") << "the chosen federation's import page";
    EXPECT_TRUE(import.Kopf.value("cookie").contains("sitzung=s3cr3t")) << "the login's session goes along";
    EXPECT_TRUE(import.Kopf.value("content-type").startsWith("multipart/form-data"));
    const QByteArray& rumpf = import.Rumpf;
    // The positions prove both presence and order. indexOf gives -1 for a missing part; task must
    // be at least 0 and each later part must lie behind its predecessor, so a missing one fails as
    // well.
    const qsizetype task = rumpf.indexOf("name=\"task\"\r\n\r\nadmin_turnierdisziplin_meldungen_spiele_import");
    const qsizetype veranstalter = rumpf.indexOf("name=\"veranstalterid\"\r\n\r\n0");
    const qsizetype id = rumpf.indexOf("name=\"turnierdisziplinid\"\r\n\r\n815");
    const qsizetype daten = rumpf.indexOf("name=\"daten\"; filename=\"vorrunde.xml\"");
    EXPECT_GE(task, 0);
    EXPECT_GT(veranstalter, task);
    EXPECT_GT(id, veranstalter);
    EXPECT_GT(daten, id);
    EXPECT_TRUE(rumpf.contains("<vorrunde>Ergebnis</vorrunde>"));
    // With the preliminaries still running their file must not be sent a second time under the
    // other field name.
    EXPECT_FALSE(rumpf.contains("daten_vorrunde"));
}

// A failure of any of the three requests ends the upload with the import's message.
TEST_F(ErgebnisUploadTest, FehlerJederAnfrageWirdGemeldet)
{
    // Each row breaks another step and states how far the upload gets. An error on the login path
    // already hits the fetching of the page, and a page without the fields leaves nothing to log
    // in with, so both stop after one request. A failing import is reached after all three.
    const struct {
        QByteArray FehlerPfad;
        QByteArray LoginSeite;
        int Anfragen;
    } faelle[] = {
        {"/index.php/login", {}, 1},
        {{}, "<html>keine Felder</html>", 1},
        {"/index.php/test-verbandsliga-a", {}, 3},
    };
    // Keeps the intact page, since the second row replaces it and the third needs it again.
    const QByteArray loginSeite = fSeite.LoginSeite;
    for (const auto& fall : faelle) {
        fSeite.Anfragen.clear();
        fSeite.FehlerPfad = fall.FehlerPfad;
        fSeite.LoginSeite = fall.LoginSeite.isEmpty() ? loginSeite : fall.LoginSeite;
        TErgebnisUploadDirekt upload;
        const QString fehler = Lauf(upload);
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Post hat nicht funktioniert: "))) << fehler.toStdString();
        EXPECT_EQ(fSeite.Anfragen.size(), fall.Anfragen) << fall.FehlerPfad.toStdString();
        // After a failure the uploader must be idle again.
        EXPECT_FALSE(upload.Laeuft());
    }

    // Nothing to upload: no request at all; an unreachable site: an error, no hang.
    TErgebnisUploadDirekt upload(nullptr, 3000);
    TDisziplin leer;
    // The return value reports that nothing was started. No end signal is to be waited for then,
    // which is why Lauf() is not used here.
    EXPECT_FALSE(upload.UploadErgebnisse(&leer));
    EXPECT_FALSE(upload.UploadErgebnisse(nullptr));
    fSeite.Anfragen.clear();
    // An address on this machine where no web server is expected to answer, so the attempt fails
    // at the connection.
    fDaten->SetVerbandsURL(QStringLiteral("127.0.0.1:1/index.php"));
    EXPECT_TRUE(Lauf(upload).startsWith(QStringLiteral("Post hat nicht funktioniert: ")));
}

// The account is a setting of the key file, which only the program's user may read.
TEST_F(ErgebnisUploadTest, ZugangAusDerSchluesseldatei)
{
    const QString config = fDaten->ConfigVerz();
    EXPECT_EQ(LeseUploadZugang(config).Benutzername, QStringLiteral("turnierleitung"));
    // No password has been stored in the key file yet.
    EXPECT_TRUE(LeseUploadZugang(config).Passwort.isEmpty());
    ASSERT_TRUE(SpeichereUploadZugang(config, {QStringLiteral("verein"), QStringLiteral("pw 1")}).has_value());
    const QFileInfo info(config + QStringLiteral("onlinedb.key"));
    // Masks out the two read permissions in question and demands that neither is set; the other
    // bits do not matter here.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(LeseUploadZugang(config).Benutzername, QStringLiteral("verein"));
    EXPECT_EQ(LeseUploadZugang(config).Passwort, QStringLiteral("pw 1"));
    // Adds read permission for others to the file just saved. The stored password is still in it,
    // but reading must now yield an empty one.
    ASSERT_TRUE(QFile::setPermissions(info.filePath(), info.permissions() | QFileDevice::ReadOther));
    EXPECT_TRUE(LeseUploadZugang(config).Passwort.isEmpty()) << "a file others may read is not used";
}

// The one-off upload sends the login and the files to the chosen site only: a redirect to
// another site ends the upload with an error naming it, and that site gets nothing; a bare
// redirect answer to the import is no success either.
TEST_F(ErgebnisUploadTest, UmleitungAufFremdeSeiteWirdNichtGefolgt)
{
    // A second server on the same machine. It needs a port of its own, which is enough to make it
    // another site.
    TStandinServer fremd;
    const QByteArray ziel = fremd.Adresse(QStringLiteral("/index.php/login")).toUtf8();
    // A copy of the normal answering function. The replacements below call it for the usual
    // answer; calling fSeite.Beantworter there instead would make them call themselves.
    const auto seite = fSeite.Beantworter;
    for (const QByteArray& status : {QByteArray("303 See Other"), QByteArray("307 Temporary Redirect"),
                                    QByteArray("308 Permanent Redirect")}) {
        // The text marks the step to redirect: the login is recognised by its body, the import by
        // its content type. The condition below tries the text on both.
        for (const QByteArray& schritt : {QByteArray("task=user.login"), QByteArray("multipart/form-data")}) {
            // The function refers to variables of this loop pass, which is fine because the upload
            // ends within the same pass.
            fSeite.Beantworter = [&](const TStandinAnfrage& aAnfrage) {
                TStandinAntwort antwort = seite(aAnfrage);
                if (aAnfrage.Methode == "POST"
                    && (aAnfrage.Rumpf.contains(schritt) || aAnfrage.Kopf.value("content-type").startsWith(schritt))) {
                    antwort.Status = status;
                    antwort.Kopf += "Location: " + ziel + "\r\n";
                }
                return antwort;
            };
            TErgebnisUploadDirekt upload;
            const QString fehler = Lauf(upload);
            EXPECT_EQ(fehler.toStdString(), "Post hat nicht funktioniert: Umleitung auf eine fremde Seite abgelehnt: "
                                                + ziel.toStdString())
                << status.toStdString() << ' ' << schritt.toStdString();
            // The refusal has to come before anything is sent: the foreign site must not even see
            // a request without the form.
            EXPECT_TRUE(fremd.Anfragen.isEmpty()) << status.toStdString() << ' ' << schritt.toStdString();
        }
    }
}

// The one-off upload follows a redirect within the site by hand, one request per hop: the login
// and the files go once more to the new place on 301/302/307/308 (the files read afresh), a GET
// without the form fetches the page on 303; the login counts on that page, the import does not
// (the site did not answer the files). A redirect loop ends at the bound with its error line.
TEST_F(ErgebnisUploadTest, UmleitungenInnerhalbDerSeiteVonHand)
{
    const auto seite = fSeite.Beantworter;
    const QByteArray login = "/index.php/login";
    const QByteArray import = "/index.php/test-verbandsliga-a";
    for (const QByteArray& status : {QByteArray("301 Moved Permanently"), QByteArray("302 Found"),
                                    QByteArray("303 See Other"), QByteArray("307 Temporary Redirect"),
                                    QByteArray("308 Permanent Redirect")}) {
        for (const QByteArray& pfad : {login, import}) {
            const std::string fall = status.toStdString() + ' ' + pfad.toStdString();
            // The new place differs from the redirected path, so the answer there is a normal one
            // and the redirect happens once. The query shows that the target is taken over
            // completely.
            const QByteArray neu = pfad + "/neu?x=1";
            fSeite.Anfragen.clear();
            fSeite.Beantworter = [&](const TStandinAnfrage& aAnfrage) {
                TStandinAntwort antwort = seite(aAnfrage);
                if (aAnfrage.Methode == "POST" && aAnfrage.Pfad == pfad) {
                    antwort.Status = status;
                    antwort.Kopf += "Location: " + neu + "\r\n";
                    antwort.Rumpf.clear();
                }
                return antwort;
            };
            TErgebnisUploadDirekt upload;
            // 303 is the one status of the five that turns the form into a GET.
            const bool siehe = status.startsWith("303");
            // A 303 on the login is no failure, so of the ten combinations just 303 on the import
            // expects an error text.
            EXPECT_EQ(Lauf(upload).toStdString(),
                      siehe && pfad == import ? "Post hat nicht funktioniert: StatusCode 303, See Other, Umleitung nach "
                                                    + fSeite.Adresse(QString::fromUtf8(neu)).toStdString()
                                              : "")
                << fall;
            ASSERT_EQ(fSeite.Anfragen.size(), 4) << fall << ": the login page, the login, the import and one hop";
            // Finds the position of the extra request. With the login redirected the order is
            // page, login, hop, import, so the hop is number 2; with the import redirected it
            // comes last, as number 3. The redirected request stands directly before it.
            const qsizetype hop = pfad == login ? 2 : 3;
            const TStandinAnfrage& gesendet = fSeite.Anfragen[hop - 1];
            const TStandinAnfrage& weiter = fSeite.Anfragen[hop];
            EXPECT_EQ(gesendet.Pfad, pfad) << fall;
            EXPECT_EQ(weiter.Pfad, neu) << fall;
            if (!siehe) {
                EXPECT_EQ(weiter.Methode, QByteArray("POST")) << fall;
                // The first 20 characters cover "multipart/form-data;" and leave out the boundary
                // behind it, which may differ when the form is built anew.
                EXPECT_EQ(weiter.Kopf.value("content-type").left(20), gesendet.Kopf.value("content-type").left(20)) << fall;
                if (pfad == login) {
                    // The login body can be compared as a whole. The import body below is checked
                    // by its parts, since its boundary may have changed.
                    EXPECT_EQ(weiter.Rumpf, gesendet.Rumpf) << fall;
                } else {
                    EXPECT_TRUE(weiter.Rumpf.contains("name=\"turnierdisziplinid\"\r\n\r\n815")) << fall;
                    EXPECT_TRUE(weiter.Rumpf.contains("<vorrunde>Ergebnis</vorrunde>")) << fall;
                }
            } else {
                EXPECT_EQ(weiter.Methode, QByteArray("GET")) << fall;
                EXPECT_TRUE(weiter.Rumpf.isEmpty()) << fall;
                // A content type would describe a body that the GET no longer has.
                EXPECT_FALSE(weiter.Kopf.contains("content-type")) << fall;
            }
        }
    }

    // A loop: the bound of hops, then the error line naming the last target.
    for (const QByteArray& pfad : {login, import}) {
        fSeite.Anfragen.clear();
        // The target is the very path that was asked for, and 308 keeps the form, so every hop
        // produces the same answer again.
        fSeite.Beantworter = [&](const TStandinAnfrage& aAnfrage) {
            TStandinAntwort antwort = seite(aAnfrage);
            if (aAnfrage.Methode == "POST" && aAnfrage.Pfad == pfad) {
                antwort.Status = "308 Permanent Redirect";
                antwort.Kopf += "Location: " + pfad + "\r\n";
                antwort.Rumpf.clear();
            }
            return antwort;
        };
        TErgebnisUploadDirekt upload;
        EXPECT_EQ(Lauf(upload).toStdString(), (QStringLiteral("Post hat nicht funktioniert: StatusCode 308, Permanent "
                                                              "Redirect: Zu viele Umleitungen, zuletzt nach ")
                                               + fSeite.Adresse(QString::fromUtf8(pfad)))
                                                  .toStdString());
        // Counts the form requests to the looping path alone; the login page, and in the import's
        // case the login, are recorded in the same list.
        const qsizetype schleife = std::count_if(fSeite.Anfragen.cbegin(), fSeite.Anfragen.cend(),
                                                 [&](const TStandinAnfrage& a) { return a.Pfad == pfad && a.Methode == "POST"; });
        // The first request plus the number of hops that Qt allows by default. The bound is read
        // from a fresh QNetworkRequest, so the check follows Qt's value instead of repeating it.
        EXPECT_EQ(schleife, 1 + QNetworkRequest(QUrl()).maximumRedirectsAllowed()) << pfad.toStdString();
        EXPECT_FALSE(upload.Laeuft());
    }
}

// Uploads one after another on one kept-alive connection, the login and the import each led on
// by two redirects that keep the form (307 then 308, or the other way round): every upload
// reaches the site's answer. (Qt's own re-send of the form ended the second hop with "Unknown
// error".)
TEST_F(ErgebnisUploadTest, WiederholteUmleitungenMitFormular)
{
    const auto seite = fSeite.Beantworter;
    // Declared before the answering function, which refers to it; the loop below counts in the
    // same variable, so the site knows which upload is running.
    int nummer = 0;
    fSeite.Beantworter = [&](const TStandinAnfrage& aAnfrage) {
        TStandinAntwort antwort = seite(aAnfrage);
        // The path itself tells how many hops are done: none for the first request, then one
        // "/neu", then two, where the normal answer is given.
        const qsizetype hops = aAnfrage.Pfad.count("/neu");
        if (aAnfrage.Methode == "POST" && hops < 2) {
            // Upload 0 gets 307 and then 308, upload 1 gets 308 and then 307, and so on in turn.
            antwort.Status = (nummer + hops) % 2 ? "308 Permanent Redirect" : "307 Temporary Redirect";
            antwort.Kopf += "Location: " + aAnfrage.Pfad + "/neu\r\n";
            antwort.Rumpf.clear();
        }
        return antwort;
    };
    // One uploader serves all 50 runs, so anything left over from one upload would disturb the
    // next.
    TErgebnisUploadDirekt upload;
    QStringList fehler;
    for (nummer = 0; nummer < 50; ++nummer) {
        const QString ende = Lauf(upload);
        // Failures are gathered with their number instead of stopping at the first, which shows
        // whether they follow a pattern.
        if (!ende.isEmpty())
            fehler << QStringLiteral("%1: %2").arg(nummer).arg(ende);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.size() << " of 50 failed:\n" << fehler.join(QLatin1Char('\n')).toStdString();
    // One page plus three requests each for the login and the import makes 7, so 350 in all.
    EXPECT_EQ(fSeite.Anfragen.size(), 50 * 7) << "per upload the login page, and the login and the import with two hops each";
    // Counts requests at the final place that still carry their content. The total above would
    // also be right if a form had lost its body on the way.
    const qsizetype ganz = std::count_if(fSeite.Anfragen.cbegin(), fSeite.Anfragen.cend(), [](const TStandinAnfrage& a) {
        return a.Pfad.endsWith("/neu/neu")
               && (a.Rumpf.contains("task=user.login") || a.Rumpf.contains("<vorrunde>Ergebnis</vorrunde>"));
    });
    EXPECT_EQ(ganz, 50 * 2) << "the form reaches the last place of each step";
}

// A site that moved to https answers http with a redirect to https on the same host: the one-off
// upload follows it, and the login and the files go to https at once; https back to http, or
// https on another port, ends the upload with an error naming the target, and nothing goes there.
class ErgebnisUploadHttpsTest : public ErgebnisUploadTest, public ::testing::WithParamInterface<TUmzug>
{
protected:
    // The second site a redirect may point to; it must not receive a request in any of the cases.
    TStandinServer fAndere{true};
};

TEST_P(ErgebnisUploadHttpsTest, NurVonHttpAufHttpsDesselbenRechners)
{
    const TUmzug umzug = GetParam();
    const bool abHttps = umzug == TUmzug::HttpsNachHttp;
    // Makes the site redirect in the way the parameter says and returns the start of the target
    // address, to which the path of the login page is appended in the error text.
    const QByteArray ziel = fSeite.Umziehen(umzug, fAndere);
    fDaten->SetVerbandsURL((abHttps ? QStringLiteral("https://") : QString()) + fSeite.Webseite());
    TErgebnisUploadDirekt upload;
    const QString ende = Lauf(upload);
    // Holds for all three moves, the permitted one included, since that one stays on the first
    // site.
    EXPECT_TRUE(fAndere.Anfragen.isEmpty());
    if (umzug != TUmzug::HttpNachHttps) {
        EXPECT_EQ(ende.toStdString(), "Post hat nicht funktioniert: Umleitung auf eine fremde Seite abgelehnt: "
                                          + ziel.toStdString() + "/index.php/login");
        // The single request is the one for the login page. The upload ends at its redirect,
        // before a login or a file has been sent anywhere.
        ASSERT_EQ(fSeite.Anfragen.size(), 1) << "nothing goes where the redirect points";
        EXPECT_EQ(fSeite.Anfragen[0].TLS, abHttps);
        return;
    }
    EXPECT_EQ(ende.toStdString(), "");
    // The move costs one extra request: the page is asked for over http, then over https. From
    // there on everything uses https.
    ASSERT_EQ(fSeite.Anfragen.size(), 4) << "the login page over http and https, the login, the import";
    EXPECT_FALSE(fSeite.Anfragen[0].TLS);
    for (qsizetype i = 1; i < 4; ++i)
        EXPECT_TRUE(fSeite.Anfragen[i].TLS) << i;
    // Together with the TLS checks above this shows that the password and the files travelled
    // encrypted.
    EXPECT_TRUE(fSeite.Anfragen[2].Rumpf.contains("password=geheim"));
    EXPECT_TRUE(fSeite.Anfragen[3].Rumpf.contains("<vorrunde>Ergebnis</vorrunde>"));

    // The next upload goes to https from the start.
    fSeite.Anfragen.clear();
    EXPECT_EQ(Lauf(upload).toStdString(), "");
    // One request fewer than in the first run: the same uploader still knows the move and skips
    // the detour over http.
    ASSERT_EQ(fSeite.Anfragen.size(), 3);
    for (const TStandinAnfrage& a : fSeite.Anfragen)
        EXPECT_TRUE(a.TLS) << a.Methode.toStdString() << ' ' << a.Pfad.toStdString();
}

// The printed form of each value becomes part of the test's name, so it has to consist of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Umzug, ErgebnisUploadHttpsTest,
                         ::testing::Values(TUmzug::HttpNachHttps, TUmzug::HttpsNachHttp, TUmzug::AndererPort),
                         ::testing::PrintToStringParamName());

// Which move to https a redirect may make, and where the requests to a moved site go: the same
// host, from port 80 to 443 or on the same port number; nothing else.
TEST(ErgebnisUploadTeile, UmzugAufHttps)
{
    // The second row shows that upper and lower case in the host do not matter and that
    // written-out default ports equal omitted ones. 8080 to 8080 is a move; from 80 to 8443 or
    // from 8080 to 443 is none, and neither is another host name such as one with www in front.
    const struct {
        const char* Von;
        const char* Nach;
        bool Umzug;
    } faelle[] = {
        {"http://verband.example/index.php", "https://verband.example/index.php", true},
        {"http://verband.example:80/a", "https://VERBAND.example:443/b", true},
        {"http://verband.example:8080/a", "https://verband.example:8080/a", true},
        {"http://verband.example/a", "https://verband.example:8443/a", false},
        {"http://verband.example:8080/a", "https://verband.example/a", false},
        {"http://verband.example/a", "https://www.verband.example/a", false},
        {"https://verband.example/a", "http://verband.example/a", false},
        {"http://verband.example/a", "http://verband.example/b", false},
    };
    for (const auto& fall : faelle) {
        const QUrl von(QString::fromLatin1(fall.Von));
        const QUrl nach(QString::fromLatin1(fall.Nach));
        EXPECT_EQ(HttpsUmzug(von, nach), fall.Umzug) << fall.Von << " -> " << fall.Nach;
        THttpsUmzuege umzuege;
        // Called for the refused pairs as well, which must then leave no trace in Ziel().
        umzuege.Merke(von, nach);
        const QUrl spaeter = von.resolved(QUrl(QStringLiteral("/login?x=1")));
        const QUrl ziel = umzuege.Ziel(spaeter);
        if (fall.Umzug) {
            // Scheme, host and port come from the new place, while path and query stay those of
            // the request.
            EXPECT_TRUE(GleicheHerkunft(ziel, nach)) << fall.Von << ": " << ziel.toString().toStdString();
            EXPECT_EQ(ziel.path(), QStringLiteral("/login"));
            EXPECT_EQ(ziel.query(), QStringLiteral("x=1"));
        } else {
            EXPECT_EQ(ziel, spaeter) << fall.Von << " -> " << fall.Nach;
        }
    }
    // A move from port 80 is remembered. Requests to port 8080 of the same host or to another host
    // must come back unchanged.
    THttpsUmzuege umzuege;
    umzuege.Merke(QUrl(QStringLiteral("http://verband.example/")), QUrl(QStringLiteral("https://verband.example/")));
    EXPECT_EQ(umzuege.Ziel(QUrl(QStringLiteral("http://verband.example:8080/a"))), QUrl(QStringLiteral("http://verband.example:8080/a")))
        << "another port of the host did not move";
    EXPECT_EQ(umzuege.Ziel(QUrl(QStringLiteral("http://andere.example/a"))), QUrl(QStringLiteral("http://andere.example/a")));
}

// Redirects within the site are followed one request per hop: a form goes on unchanged on
// 307/308 and becomes a GET without body on 303; a loop ends at the request's limit as a failure.
TEST(ErgebnisUploadTeile, UmleitungenInnerhalbDerSeite)
{
    TStandinServer seite;
    // Two redirects in a row, /a to /b with 307 and /b to /c with 303, and separately a path that
    // leads to itself. Any other path gives the final page.
    seite.Beantworter = [](const TStandinAnfrage& aAnfrage) {
        TStandinAntwort antwort;
        if (aAnfrage.Pfad == "/a") {
            antwort.Status = "307 Temporary Redirect";
            antwort.Kopf = "Location: /b\r\n";
        } else if (aAnfrage.Pfad == "/b") {
            antwort.Status = "303 See Other";
            // The fragment belongs to the client and is not sent to the server; the final address
            // is expected without it.
            antwort.Kopf = "Location: /c#oben\r\n";
        } else if (aAnfrage.Pfad == "/kreis") {
            antwort.Status = "308 Permanent Redirect";
            antwort.Kopf = "Location: /kreis\r\n";
        } else {
            antwort.Rumpf = "fertig";
            return antwort;
        }
        antwort.Rumpf.clear();
        return antwort;
    };
    QNetworkAccessManager netz;
    QNetworkRequest anfrage{QUrl(seite.Adresse(QStringLiteral("/a")))};
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The status codes act one after the other: the form reaches /b unchanged through the 307, and
    // the 303 there turns it into a GET for /c.
    const THttpAntwort antwort = HttpAnfrage(netz, anfrage, "POST", "x=1", {}, THttpUmleitung::NurEigeneSeite);
    EXPECT_TRUE(antwort.Ok()) << antwort.Grund().toStdString();
    EXPECT_EQ(antwort.Rumpf, QByteArray("fertig"));
    EXPECT_EQ(antwort.Adresse, QUrl(seite.Adresse(QStringLiteral("/c"))));
    ASSERT_EQ(seite.Anfragen.size(), 3);
    EXPECT_EQ(seite.Anfragen[1].Methode, QByteArray("POST"));
    EXPECT_EQ(seite.Anfragen[1].Rumpf, QByteArray("x=1"));
    EXPECT_EQ(seite.Anfragen[2].Methode, QByteArray("GET"));
    EXPECT_TRUE(seite.Anfragen[2].Rumpf.isEmpty());
    EXPECT_FALSE(seite.Anfragen[2].Kopf.contains("content-type"));
    // The answer counts as Ok() although the form itself got just a redirect. This text keeps that
    // fact, so a caller who needs the site's answer to the form can tell the difference.
    EXPECT_EQ(antwort.FormularUmgeleitet, QStringLiteral("StatusCode 303, See Other, Umleitung nach ") + seite.Adresse(QStringLiteral("/c")))
        << "the answer is the page behind the 303, not the site's answer to the form";

    seite.Anfragen.clear();
    QNetworkRequest kreis{QUrl(seite.Adresse(QStringLiteral("/kreis")))};
    // A small limit of its own for this request. It ends the loop after three hops, so the site
    // sees four requests, and the result is a failure rather than the last redirect answer.
    kreis.setMaximumRedirectsAllowed(3);
    const THttpAntwort schleife = HttpAnfrage(netz, kreis, "POST", "x=1", {}, THttpUmleitung::NurEigeneSeite);
    EXPECT_FALSE(schleife.Ok());
    EXPECT_TRUE(schleife.Fehler.contains(QStringLiteral("Zu viele Umleitungen"))) << schleife.Fehler.toStdString();
    EXPECT_EQ(seite.Anfragen.size(), 4) << "the request and three hops";
}

} // namespace
