// The shell folder and the unit's start-up with the desktop folder.
#include "skin/windows/zqShellFolder.h"

#include <memory>

#include <ole2.h>

namespace {

std::unique_ptr<TzqShellFolder> Desktop;

// The critical section of the desktop folder's set-up: initialised with
// the first unit's start-up, deleted at program end.
struct TSetUpLock {
    CRITICAL_SECTION Section;
    TSetUpLock() { InitializeCriticalSection(&Section); }
    ~TSetUpLock() { DeleteCriticalSection(&Section); }
};

struct TSetUpLocked {
    static CRITICAL_SECTION& Section()
    {
        static TSetUpLock lock;
        return lock.Section;
    }
    TSetUpLocked() { EnterCriticalSection(&Section()); }
    ~TSetUpLocked() { LeaveCriticalSection(&Section()); }
    TSetUpLocked(const TSetUpLocked&) = delete;
    TSetUpLocked& operator=(const TSetUpLocked&) = delete;
};

}   // namespace

TzqShellFolder::TzqShellFolder(IShellFolder* Folder, LPCITEMIDLIST RelativeList, LPCITEMIDLIST AbsoluteList)
    : FFolder(Folder), FItemList(RelativeList ? ILClone(RelativeList) : nullptr),
      FAbsoluteList(AbsoluteList ? ILClone(AbsoluteList) : nullptr)
{
}

TzqShellFolder::~TzqShellFolder()
{
    if (FFolder)
        FFolder->Release();
    ILFree(FItemList);
    ILFree(FAbsoluteList);
}

TzqShellFolderUnit::TzqShellFolderUnit()
{
    // S_FALSE: OLE was started on this thread already; it is still counted.
    const HRESULT started = OleInitialize(nullptr);
    FOleStarted = started == S_OK || started == S_FALSE;
    const TSetUpLocked locked;
    if (Desktop)
        return;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)))
        list = nullptr;
    IShellFolder* folder = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&folder)) && folder) {
        Desktop = std::make_unique<TzqShellFolder>(folder, list, list);
        FMadeDesktop = true;
    }
    ILFree(list);
}

TzqShellFolderUnit::~TzqShellFolderUnit()
{
    if (FMadeDesktop) {
        const TSetUpLocked locked;
        Desktop.reset();
    }
    if (FOleStarted)
        OleUninitialize();
}

TzqShellFolder* DesktopShellFolder()
{
    return Desktop.get();
}
