#include "utility/textkatalog.h"

#include <array>

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "utility/nxlogging.h"

namespace {

constexpr int kSprachen = 4;
using TTexte = std::array<QString, kSprachen>;  // index = language number - 1
using TKontext = QHash<QString, TTexte>;
using TKatalog = QHash<QString, TKontext>;

// Keys of the languages in the file, in language order; Dutch has no texts yet.
constexpr std::array<const char*, kSprachen> kSprachSchluessel = {"de", "en", "fr", "nl"};

TKatalog LadeKatalog()
{
    TKatalog katalog;
    const QString modul = QStringLiteral("TTextKatalog");
    QFile datei(QStringLiteral(":/texts/textkatalog.json"));
    if (!datei.open(QIODevice::ReadOnly)) {
        getDefaultLogger()->error(modul, QStringLiteral("Textkatalog kann nicht geöffnet werden: ") + datei.errorString());
        return katalog;
    }
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(datei.readAll(), &fehler);
    if (!dokument.isObject()) {
        getDefaultLogger()->error(modul, QStringLiteral("Textkatalog ist fehlerhaft: ") + fehler.errorString());
        return katalog;
    }
    const QJsonObject kontexte = dokument.object();
    katalog.reserve(kontexte.size());
    for (auto k = kontexte.begin(); k != kontexte.end(); ++k) {
        const QJsonObject eintraege = k.value().toObject();
        TKontext& kontext = katalog[k.key()];
        kontext.reserve(eintraege.size());
        for (auto e = eintraege.begin(); e != eintraege.end(); ++e) {
            const QJsonObject sprachen = e.value().toObject();
            TTexte texte;
            for (int i = 0; i < kSprachen; ++i)
                texte[i] = sprachen.value(QLatin1String(kSprachSchluessel[i])).toString();
            kontext.insert(e.key(), std::move(texte));
        }
    }
    return katalog;
}

// Loaded on first use; the initialisation of a function-local static is thread-safe.
const TKatalog& Katalog()
{
    static const TKatalog katalog = LadeKatalog();
    return katalog;
}

const TKontext* FindeKontext(const QString& aKontext)
{
    // Nearly every look-up is in one context (the translation module's): comparing the name of
    // the context found last costs less than hashing it. The catalogue never changes, so the
    // context found stays valid.
    thread_local QString letzterName;
    thread_local const TKontext* letzter = nullptr;
    if (letzter && aKontext == letzterName)
        return letzter;
    const TKatalog& katalog = Katalog();
    const auto it = katalog.constFind(aKontext);
    if (it == katalog.cend())
        return nullptr;
    letzterName = aKontext;
    letzter = &it.value();
    return letzter;
}

} // namespace

QString TTextKatalog::Text(const QString& aKontext, const QString& aID, TSprache aSprache)
{
    const TKontext* kontext = FindeKontext(aKontext);
    if (!kontext)
        return {};
    const auto it = kontext->constFind(aID);
    if (it == kontext->cend())
        return {};
    const TTexte& texte = it.value();
    const int index = static_cast<int>(aSprache) - 1;
    if (index >= 0 && index < kSprachen && !texte[index].isEmpty())
        return texte[index];
    return texte[0];
}

int TTextKatalog::Anzahl(const QString& aKontext)
{
    const TKontext* kontext = FindeKontext(aKontext);
    return kontext ? static_cast<int>(kontext->size()) : 0;
}

void TTextKatalog::Vorladen()
{
    (void)Katalog();
}

QStringList TTextKatalog::Identifikatoren(const QString& aKontext)
{
    const TKontext* kontext = FindeKontext(aKontext);
    return kontext ? kontext->keys() : QStringList();
}

QString Doppelpunkt(TSprache aSprache)
{
    return aSprache == TSprache::Franzoesisch ? QStringLiteral("\u00a0:") : QStringLiteral(":");
}

QString StandardDialogText(const QString& aCaption, TSprache aSprache)
{
    return TTextKatalog::Text(TTextKatalog::KontextDialoge(), aCaption, aSprache);
}

namespace {

// One message form of the context "Meldungen": its pattern and the placeholder number of each
// captured part, in the order the parts stand in the German text.
struct TMeldungsform {
    QString Schluessel;
    QRegularExpression Muster;
    std::vector<int> Platzhalter;
    int Festtext = 0;
};

std::vector<TMeldungsform> BaueMeldungsformen()
{
    static const QRegularExpression platzhalter(QStringLiteral("%([1-9])"));
    std::vector<TMeldungsform> formen;
    for (const QString& schluessel : TTextKatalog::Identifikatoren(QStringLiteral("Meldungen"))) {
        TMeldungsform form;
        form.Schluessel = schluessel;
        QString muster = QStringLiteral("\\A");
        int pos = 0;
        auto treffer = platzhalter.globalMatch(schluessel);
        while (treffer.hasNext()) {
            const QRegularExpressionMatch m = treffer.next();
            const QString fest = schluessel.mid(pos, m.capturedStart() - pos);
            form.Festtext += static_cast<int>(fest.size());
            muster += QRegularExpression::escape(fest);
            form.Platzhalter.push_back(m.captured(1).toInt());
            // Every part but the last takes as little as it can; the last one takes the rest.
            muster += treffer.hasNext() ? QStringLiteral("(.+?)") : QStringLiteral("(.+)");
            pos = static_cast<int>(m.capturedEnd());
        }
        const QString rest = schluessel.mid(pos);
        form.Festtext += static_cast<int>(rest.size());
        muster += QRegularExpression::escape(rest) + QStringLiteral("\\z");
        form.Muster = QRegularExpression(muster, QRegularExpression::DotMatchesEverythingOption);
        formen.push_back(std::move(form));
    }
    // The form with the most fixed text first: "Turnierdatei %1 nicht lesbar: %2" wins over
    // "%1 nicht lesbar: %2".
    std::sort(formen.begin(), formen.end(), [](const TMeldungsform& a, const TMeldungsform& b) {
        return a.Festtext != b.Festtext ? a.Festtext > b.Festtext : a.Schluessel < b.Schluessel;
    });
    return formen;
}

const std::vector<TMeldungsform>& Meldungsformen()
{
    static const std::vector<TMeldungsform> formen = BaueMeldungsformen();
    return formen;
}

QString Uebersetze(const QString& aMeldung, TSprache aSprache, int aTiefe)
{
    if (aMeldung.isEmpty() || aTiefe > 4)
        return aMeldung;
    for (const TMeldungsform& form : Meldungsformen()) {
        const QRegularExpressionMatch m = form.Muster.match(aMeldung);
        if (!m.hasMatch())
            continue;
        const QString vorlage = TTextKatalog::Text(QStringLiteral("Meldungen"), form.Schluessel, aSprache);
        QString teile[10];
        for (std::size_t i = 0; i < form.Platzhalter.size(); ++i)
            teile[form.Platzhalter[i]] = Uebersetze(m.captured(static_cast<int>(i) + 1), aSprache, aTiefe + 1);
        // One pass over the form, so that a part containing "%2" is never replaced again.
        QString text;
        text.reserve(vorlage.size() + aMeldung.size());
        for (qsizetype i = 0; i < vorlage.size(); ++i) {
            const QChar z = vorlage.at(i);
            if (z == QLatin1Char('%') && i + 1 < vorlage.size() && vorlage.at(i + 1) >= QLatin1Char('1')
                && vorlage.at(i + 1) <= QLatin1Char('9')) {
                text += teile[vorlage.at(i + 1).unicode() - u'0'];
                ++i;
            } else {
                text += z;
            }
        }
        return text;
    }
    return aMeldung;
}

} // namespace

QString MeldungUebersetzen(const QString& aMeldung, TSprache aSprache)
{
    if (aSprache == TSprache::Deutsch)
        return aMeldung;
    if (!aMeldung.contains(QLatin1Char('\n')))
        return Uebersetze(aMeldung, aSprache, 0);
    // Several messages joined line by line (hints collected while loading, a finding and the
    // question it raises): each line on its own, since a form's last part would otherwise
    // swallow the lines after it. No form spans lines.
    QStringList zeilen = aMeldung.split(QLatin1Char('\n'));
    for (QString& zeile : zeilen)
        zeile = Uebersetze(zeile, aSprache, 0);
    return zeilen.join(QLatin1Char('\n'));
}
