#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

namespace platform {
class BrowserView;
}

namespace framework {

// Hosts the system's web browser, filling its window. The browser engine starts only when
// the control is first shown (or its form is about to be: TForm::ShowInFront); an address
// navigated to before that is loaded then.
class TWebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent);
    ~TWebBrowser() override;

    void Navigate(const QUrl& address);
    // Makes the engine's view now if it is not made yet, rather than at the first show.
    void PrepareView();
    // The address last asked for.
    QUrl RequestedAddress() const { return m_address; }
    // The engine's view, once the control has been shown.
    platform::BrowserView* View() const { return m_view.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUrl m_address;
    std::unique_ptr<platform::BrowserView> m_view;
};

} // namespace framework
