/*
 * Decodes a skin command message and hands it to the matching handler of a command target.
 * TqSkinCommand wraps the caller's TMessage by reference, splitting its WParam into Sub and Flag,
 * so every answer a handler writes lands in that same message. DispatchSkinCommand checks the
 * message id, builds the command and switches on Sub to call one Answer method. Each Answer
 * method's bool tells whether the command was answered. Every default returns false, except
 * IsSkinned and GetApplication.
 */
#include "skin/behaviour/qSkinCommand.h"

#include "framework/Application.h"
#include "skin/model/qConst.h"

// Flag is only the low 16 bits of WParam: for example, WParam 0x00050003 gives Flag 3. Message is
// a reference, so the command must not outlive the TMessage it was built from.
TqSkinCommand::TqSkinCommand(TMessage& AMessage)
    : Message(AMessage), Sub(SkinSubCommand(AMessage.WParam)), Flag(static_cast<int>(AMessage.WParam & 0xFFFFu))
{
}

bool TqSkinCommand::From(const TqSkinManager* Manager) const
{
    // LParam carries the sending manager's address; only the addresses are compared, and nothing
    // is read through the pointer.
    return reinterpret_cast<const TqSkinManager*>(Message.LParam) == Manager;
}

void TqSkinCommand::AnswerYesNo(bool Yes)
{
    // The answer goes both into LParam and into Result (1 for yes, 0 for no), so a caller reading
    // either field sees it.
    Message.LParam = Yes ? 1 : 0;
    Message.Result = Message.LParam;
}

// ---- the defaults ----
bool TqSkinCommandTarget::AnswerSkinLoaded(TqSkinCommand&) { return false; }
// These defaults return false and leave the message untouched. DispatchSkinCommand then reports
// the command as unanswered, the same as for a sub-command it does not know.
bool TqSkinCommandTarget::AnswerSkinRemoved(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerRefresh(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetProvider(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetCache(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerFinishUpdate(TqSkinCommand&) { return false; }
// Any target that does not override this counts as skinned: it answers yes, writing 1 to LParam
// and Result just as AnswerYesNo(true) would.
bool TqSkinCommandTarget::AnswerIsSkinned(TqSkinCommand& C)
{
    C.Message.LParam = 1;
    C.Message.Result = 1;
    return true;
}
bool TqSkinCommandTarget::AnswerSetUpdating(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerSetParentBgFlag(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerIsBgChanging(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerIsHalfVisible(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerTranspChanged(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerSectionRepaint(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerMenuBorderDone(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerSetPaintingChild(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerStopFade(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerSetBgChanged(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerIsBgTextured(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerParentBgChanged(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetBgColor(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerSetHalfVisible(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerRebuildCache(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerFadeFrame(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerAdaptControl(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetSkinIndex(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetCaptionHeight(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerReskinDialog(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerMouseEnter(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerMouseLeave(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerBeginUpdate(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerEndUpdate(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerBeginScroll(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerEndScroll(TqSkinCommand&) { return false; }
bool TqSkinCommandTarget::AnswerGetApplication(TqSkinCommand& C)
{
    // The Application pointer is returned through Result alone; LParam keeps whatever the sender
    // put there.
    C.Message.Result = reinterpret_cast<LRESULT>(Application);
    return true;
}


// ---- the one decoder ----

bool DispatchSkinCommand(TMessage& Message, TqSkinCommandTarget& Target)
{
    // Any other message returns false at once with Message unchanged, so the caller can pass it on
    // to its usual handling.
    if (Message.Msg != SM_ZORVIKCMD)
        return false;
    TqSkinCommand c(Message);
    // Each sub-command goes to exactly one Answer method, and that method's result is returned as
    // is.
    switch (c.Sub) {
    case scmSkinLoaded: return Target.AnswerSkinLoaded(c);
    case scmSkinRemoved: return Target.AnswerSkinRemoved(c);
    case scmRefresh: return Target.AnswerRefresh(c);
    case scmGetProvider: return Target.AnswerGetProvider(c);
    case scmGetCache: return Target.AnswerGetCache(c);
    case scmFinishUpdate: return Target.AnswerFinishUpdate(c);
    case scmIsSkinned: return Target.AnswerIsSkinned(c);
    case scmSetUpdating: return Target.AnswerSetUpdating(c);
    case scmSetParentBgFlag: return Target.AnswerSetParentBgFlag(c);
    case scmIsBgChanging: return Target.AnswerIsBgChanging(c);
    case scmIsHalfVisible: return Target.AnswerIsHalfVisible(c);
    case scmTranspChanged: return Target.AnswerTranspChanged(c);
    case scmSectionRepaint: return Target.AnswerSectionRepaint(c);
    case scmMenuBorderDone: return Target.AnswerMenuBorderDone(c);
    case scmSetPaintingChild: return Target.AnswerSetPaintingChild(c);
    case scmStopFade: return Target.AnswerStopFade(c);
    case scmSetBgChanged: return Target.AnswerSetBgChanged(c);
    case scmIsBgTextured: return Target.AnswerIsBgTextured(c);
    case scmParentBgChanged: return Target.AnswerParentBgChanged(c);
    case scmGetBgColor: return Target.AnswerGetBgColor(c);
    case scmSetHalfVisible: return Target.AnswerSetHalfVisible(c);
    case scmRebuildCache: return Target.AnswerRebuildCache(c);
    case scmFadeFrame: return Target.AnswerFadeFrame(c);
    case scmAdaptControl: return Target.AnswerAdaptControl(c);
    case scmGetSkinIndex: return Target.AnswerGetSkinIndex(c);
    case scmGetCaptionHeight: return Target.AnswerGetCaptionHeight(c);
    case scmReskinDialog: return Target.AnswerReskinDialog(c);
    case scmMouseEnter: return Target.AnswerMouseEnter(c);
    case scmMouseLeave: return Target.AnswerMouseLeave(c);
    case scmBeginUpdate: return Target.AnswerBeginUpdate(c);
    case scmEndUpdate: return Target.AnswerEndUpdate(c);
    case scmBeginScroll: return Target.AnswerBeginScroll(c);
    case scmEndScroll: return Target.AnswerEndScroll(c);
    case scmGetApplication: return Target.AnswerGetApplication(c);
    // A sub-command with no case here counts as unanswered: the method returns false and leaves
    // Message unchanged.
    default: return false;
    }
}
