// The news window's browser and the lab's account: only the news host ever receives it.
#include "app/unewsreader.h"
#include "core/coreobjects.h"
#include "lab/vdengine.h"
#include "tests/support/demolab.h"
#include "tests/support/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

TEST(Tfnews, OffersTheAccountOnlyToTheNewsHostItself)
{
    struct Case {
        const char* news;
        const char* request;
        bool offered;
    };
    const Case cases[] = {
        { "http://news.lab.pl:8080/news/", "http://news.lab.pl:8080/archiwum/1.html", true },
        { "http://news.lab.pl:8080/news/", "http://NEWS.Lab.pl:8080/news/", true },
        { "news.lab.pl/news/", "http://news.lab.pl:80/news/", true }, // an address without a scheme
        { "http://news.lab.pl:8080/news/", "http://news.lab.pl/news/", false }, // another port
        { "http://news.lab.pl:8080/news/", "https://news.lab.pl:8080/news/", false },
        { "http://news.lab.pl:8080/news/", "http://reklama.pl:8080/news/", false },
        { "http://news.lab.pl:8080/news/", "http://news.lab.pl.reklama.pl:8080/", false },
        { "http://news.lab.pl:8080/news/", "http://cdn.news.lab.pl:8080/", false },
        { "http://news.lab.pl:8080/news/", "http://news.lab.pl:8080@reklama.pl/", false },
        { "http://news.lab.pl:8080/news/", "", false },
    };
    for (const Case& c : cases) {
        const Tfnews news(QString::fromLatin1(c.news));
        EXPECT_EQ(news.OffersAccountTo(QUrl(QString::fromLatin1(c.request))), c.offered) << c.news << " " << c.request;
    }
}

TEST(Tfnews, EscapeClosesItWhileThePageHasTheFocus)
{
    Tfnews news(QStringLiteral("about:blank"));
    news.show();
    QSignalSpy loaded(news.web, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    QWidget* page = news.web->focusProxy() ? news.web->focusProxy() : news.web;
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    QTest::qWait(200);
    EXPECT_FALSE(news.isVisible());
}

// Both servers know the lab's account: one that receives it answers 200, so any leak shows.
TEST(Tfnews, AFrameOrARedirectToAnotherHostNeverGetsTheAccount)
{
    TEngine engine;
    engine.user = "lab";
    engine.pass = "pw";
    Core().engine = &engine;
    const QStringList account = { "--no-ftp", "--user", "lab", "--password", "pw" };

    QTemporaryDir strangerFiles;
    WriteFileBytes(strangerFiles.filePath("secret/index.html"), "<p>tajne</p>");
    TDemoLab stranger(strangerFiles.path(), account);
    ASSERT_TRUE(stranger.Started());
    const QString strangerPage = QStringLiteral("http://localhost:%1/secret/").arg(stranger.HttpPort());

    // The news page itself is public, so the stranger's frame is the first to ask.
    QTemporaryDir labFiles;
    WriteFileBytes(labFiles.filePath("serve.json"), R"({"public": ["/news/"]})");
    WriteFileBytes(labFiles.filePath("news/index.html"),
        ("<html><body><h1>Nowości</h1><iframe src=\"" + strangerPage
            + "\"></iframe><iframe src=\"/private/\"></iframe></body></html>")
            .toUtf8());
    WriteFileBytes(labFiles.filePath("private/index.html"), "<p>dla klientów</p>");
    TDemoLab lab(labFiles.path(), account + QStringList { "--redirect", "/moved/=" + strangerPage });
    ASSERT_TRUE(lab.Started());

    struct Case {
        QString address;
        QString ownRequest; // what the news host serves with the account, if anything
    };
    const Case cases[] = {
        { lab.Url("/news/"), QStringLiteral("GET /private/ -> 200") },
        { lab.Url("/moved/"), QString() },
    };
    int refusals = 0;
    for (const Case& c : cases) {
        Tfnews news(c.address);
        news.show();
        ++refusals;
        const auto asked = [&] {
            return stranger.Output().count(QStringLiteral("GET /secret/ -> 401")) >= refusals
                && (c.ownRequest.isEmpty() || lab.Output().contains(c.ownRequest));
        };
        EXPECT_TRUE(QTest::qWaitFor(asked, 20000)) << c.address.toStdString() << "\n"
                                                   << lab.Output().toStdString() << stranger.Output().toStdString();
        QTest::qWait(500); // time for a retry with credentials, if any were given
        news.close();
        EXPECT_FALSE(stranger.Output().contains(QStringLiteral("-> 200"))) << stranger.Output().toStdString();
    }
    Core().engine = nullptr;
}

} // namespace
