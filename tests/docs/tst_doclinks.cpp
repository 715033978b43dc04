// The documentation's links lead somewhere: every relative link and image of
// README.md and docs/**/*.md names a file that exists, and an anchor names a
// heading of its page (as the hosting site makes anchors of headings). Links
// to other sites are not followed.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The page with its code blocks (and, with spans, its code spans) blanked
// out, line breaks kept: what is in code is an example, not a link.
enum class Spans { Kept, Blanked };
QString withoutCode(const QString &text, Spans spans)
{
    static const QRegularExpression fence(u"^\\s*(```|~~~)"_s);
    static const QRegularExpression span(u"(`+)[^`].*?\\1"_s);
    QStringList lines = text.split(u'\n');
    bool inFence = false;
    for (QString &line : lines) {
        if (fence.match(line).hasMatch()) {
            inFence = !inFence;
            line.clear();
        } else if (inFence) {
            line.clear();
        } else if (spans == Spans::Blanked) {
            QRegularExpressionMatchIterator it = span.globalMatch(line);
            QString blanked = line;
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                blanked.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
            }
            line = blanked;
        }
    }
    return lines.join(u'\n');
}

// The anchor the hosting site gives a heading: its text in lower case,
// without what is neither a letter, a digit, a space, '-' nor '_', spaces
// made '-'.
QString anchorOf(QString heading)
{
    static const QRegularExpression link(u"!?\\[([^\\]]*)\\]\\([^)]*\\)"_s);
    heading.replace(link, u"\\1"_s);
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c == u' ')
            anchor += u'-';
        else if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
    }
    return anchor;
}

// The anchors of a page's headings; a repeated one gets -1, -2...
QSet<QString> anchorsOf(const QString &text)
{
    static const QRegularExpression heading(u"^#{1,6}\\s+(.*?)\\s*#*\\s*$"_s, QRegularExpression::MultilineOption);
    QSet<QString> anchors;
    QHash<QString, int> seen;
    QRegularExpressionMatchIterator it = heading.globalMatch(withoutCode(text, Spans::Kept));
    while (it.hasNext()) {
        const QString anchor = anchorOf(it.next().captured(1));
        const int repeat = seen[anchor]++;
        anchors.insert(repeat ? u"%1-%2"_s.arg(anchor).arg(repeat) : anchor);
    }
    return anchors;
}

// Each broken link of the pages (relative to root), as "page:line: target: why".
QStringList brokenLinks(const QString &root, const QStringList &pages)
{
    // [text](target "title"), ![alt](target), [name]: target, <img src="target">
    static const QRegularExpression links(u"!?\\[[^\\]]*\\]\\(\\s*<?([^)\\s>]*)>?(?:\\s+[\"'(][^)]*)?\\)"
                                          "|^\\s{0,3}\\[[^\\]]+\\]:\\s*<?([^\\s>]+)>?"
                                          "|<img\\s[^>]*src\\s*=\\s*[\"']([^\"']+)[\"']"_s,
                                          QRegularExpression::MultilineOption
                                              | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(u"^[a-zA-Z][a-zA-Z0-9+.-]*:"_s);
    const QDir rootDir(root);
    QHash<QString, QSet<QString>> anchorsByPage;
    const auto anchors = [&](const QString &path) -> const QSet<QString> & {
        if (!anchorsByPage.contains(path))
            anchorsByPage.insert(path, anchorsOf(readText(path)));
        return anchorsByPage[path];
    };
    QStringList broken;
    for (const QString &page : pages) {
        const QString pagePath = rootDir.filePath(page);
        const QString text = withoutCode(readText(pagePath), Spans::Blanked);
        QRegularExpressionMatchIterator it = links.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString target; // of whichever form matched
            for (int form = 1; form <= 3 && target.isEmpty(); ++form)
                target = m.captured(form);
            if (target.isEmpty() || scheme.match(target).hasMatch())
                continue;
            const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
            const auto fail = [&](const QString &why) {
                broken.append(u"%1:%2: %3: %4"_s.arg(page).arg(line).arg(target, why));
            };
            const qsizetype hash = target.indexOf(u'#');
            const QString file = QUrl::fromPercentEncoding(target.left(hash).toUtf8());
            const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
            const QString path = file.isEmpty()          ? pagePath
                                 : file.startsWith(u'/') ? rootDir.filePath(file.mid(1))
                                                         : QFileInfo(pagePath).dir().filePath(file);
            if (!QFileInfo::exists(path)) {
                fail(u"no such file"_s);
                continue;
            }
            if (!anchor.isEmpty() && path.endsWith(u".md"_s) && !anchors(QDir::cleanPath(path)).contains(anchor))
                fail(u"no such heading in %1"_s.arg(rootDir.relativeFilePath(QDir::cleanPath(path))));
        }
    }
    return broken;
}

// README.md and every page under docs/, relative to root.
QStringList pagesOf(const QString &root)
{
    QStringList pages = {u"README.md"_s};
    QDirIterator it(QDir(root).filePath(u"docs"_s), {u"*.md"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(QDir(root).relativeFilePath(it.next()));
    return pages;
}

bool writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

class tst_DocLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The check itself, on a page of a small tree: it must name what is
    // broken, or the check of the real pages below could never fail.
    void theCheck_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("broken");
        const auto row = [](const char *name, const char16_t *page, bool broken) {
            QTest::newRow(name) << QString::fromUtf16(page) << broken;
        };
        row("a page beside it", u"See [b](b.md).", false);
        row("a page that is not there", u"See [c](c.md).", true);
        row("a page one folder up", u"See [top](../top.md).", false);
        row("a page from the root", u"See [top](/top.md).", false);
        row("a link over two lines", u"See [the\nb page](b.md) and\n[c](c.md).", true);
        row("a title after the target", u"See [b](b.md \"the b page\").", false);
        row("an image", u"![a picture](images/there.png)", false);
        row("an image that is not there", u"![a picture](images/gone.png)", true);
        row("an HTML image that is not there", u"<img src=\"images/gone.png\" width=\"50%\">", true);
        row("a reference that is not there", u"See [c][1].\n\n[1]: c.md", true);
        row("a heading of its own page", u"## Its own heading\n\nSee [it](#its-own-heading).", false);
        row("a heading that is not there", u"See [it](#no-such-heading).", true);
        row("a heading of another page", u"See [b](b.md#the-days-journal-on-postgresql).", false);
        row("a heading of another page, repeated", u"See [b](b.md#again-1).", false);
        row("a heading another page lacks", u"See [b](b.md#the-days-journal).", true);
        row("a heading in a code block is none", u"See [b](b.md#not-a-heading).", true);
        row("a link in a code block", u"```\n[c](c.md)\n```", false);
        row("a link in a code span", u"Write `[c](c.md)` for a link.", false);
        row("another site", u"See [it](https://example.org/c.md).", false);
        row("mail", u"Write to [us](mailto:desk@example.org).", false);
    }

    void theCheck()
    {
        QFETCH(QString, page);
        QFETCH(bool, broken);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(writeFile(root.filePath(u"top.md"_s), u"# Top\n"_s));
        QVERIFY(writeFile(root.filePath(u"sub/b.md"_s),
                          u"# B\n\n## The day's journal, on `PostgreSQL`\n\n## Again\n\n## Again\n\n"
                          "```\n## Not a heading\n```\n"_s));
        QVERIFY(writeFile(root.filePath(u"sub/images/there.png"_s), u"png"_s));
        QVERIFY(writeFile(root.filePath(u"sub/page.md"_s), page));
        const QStringList faults = brokenLinks(root.path(), {u"sub/page.md"_s});
        QVERIFY2(faults.isEmpty() != broken, qPrintable(faults.isEmpty() ? u"nothing named"_s : faults.join(u'\n')));
    }

    void everyLinkLeadsSomewhere()
    {
        const QString root = QString::fromUtf8(PBDESK_SOURCE_DIR);
        const QStringList pages = pagesOf(root);
        // README.md and a docs/ folder of pages, not an empty glob passing.
        QVERIFY2(pages.size() > 10, qPrintable(pages.join(u", "_s)));
        const QStringList faults = brokenLinks(root, pages);
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_DocLinks)

#include "tst_doclinks.moc"
