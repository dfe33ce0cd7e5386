#pragma once

#include "Classes/Kit/ServerChoice.h"
#include "Engine/Label.h"
#include "Engine/Menu.h"
#include "Engine/TableView.h"

#include <memory>
#include <string>

// The screen that lists the servers: it shows the message box of a closed server and waits for the login download
// that a row started.
class ServerListOwner
{
public:
    virtual ~ServerListOwner() = default;
    virtual void MessageDialogBox(const std::string& text) = 0;
    virtual void SetLoginPending() = 0;
};

// One server as a 220 x 80 row of the title's server table: its name, two side texts and a start button that does
// what the title's server buttons do.
class ServListCell : public ke::TableViewCell
{
public:
    enum Tag
    {
        kNameTag = 1,
        kUpperTextTag = 3,
        kLowerTextTag = 4,
        kMenuTag = 10,
        kStartButtonTag = 11,
    };
    static constexpr ke::Size kSize{220, 80};

    // The owner is the layer that holds the table, so it outlives its rows.
    static std::shared_ptr<ServListCell> create(ServerListOwner* owner);

    void SetServer(const _ServerListItem& server);
    const _ServerListItem& server() const { return server_; }
    // Shows the name in the player's language.
    void UpdateData();
    void SetEnableButton(bool enabled);
    void OnEnterButton(ke::Node* button);

private:
    void build();

    _ServerListItem server_;
    ServerListOwner* owner_ = nullptr;
    std::shared_ptr<ke::Label> name_;
    std::shared_ptr<ke::MenuItemPicture> start_;
};
