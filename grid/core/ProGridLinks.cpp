// TProStringGrid: the links to other components (the picture container,
// the fixed cells' drop-down menu, the form a sizing follows), dropped when
// they are freed, and links handed to the shell.
#include "grid/core/ProGrid.h"

#include <shellapi.h>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Menus.h"
#include "grid/core/PictureContainer.h"

void TProStringGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TBaseGrid::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == PictureContainer)
        PictureContainer = nullptr;
    if (Operation == TOperation::opRemove && AComponent == FFixedDropDownMenu)
        FFixedDropDownMenu = nullptr;
    if (Operation == TOperation::opRemove && AComponent && AComponent == SizingLink().HookedForm())
        SizingLink().LeaveFormResizeChain(false);
}

void TProStringGrid::SetFixedDropDownMenu(TPopupMenu* Value)
{
    if (FFixedDropDownMenu)
        FFixedDropDownMenu->RemoveFreeNotification(this);
    FFixedDropDownMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TProStringGrid::ShellOpenAnchor(const String& Anchor)
{
    HWND Parent = Application && Application->MainForm && Application->MainForm->HandleAllocated()
                      ? Application->MainForm->Handle()
                      : nullptr;
    const WideString W = StrToWide(Anchor);
    ShellExecuteW(Parent, L"open", W.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

