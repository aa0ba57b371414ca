/*
 * Reads and writes an object's published properties by name. Each function looks the property up
 * with FindPropInfo and acts only when its kind matches and the accessor it needs is bound;
 * otherwise it does nothing or answers false, nullptr or -1.
 */
#include "framework/PublishedProps.h"

#include "framework/PropertyRegistry.h"

bool HasPropByName(const TObject* Obj, const String& Name)
{
    return FindPropInfo(Obj, Name) != nullptr;
}

TObject* GetObjectPropByName(TObject* Obj, const String& Name)
{
    const TPropInfo* info = FindPropInfo(Obj, Name);
    return info != nullptr && info->Kind == TPropKind::Object ? info->GetObjectProp(Obj) : nullptr;
}

Int64 GetOrdPropByName(TObject* Obj, const String& Name)
{
    const TPropInfo* info = FindPropInfo(Obj, Name);
    // -1 answers a missing property, a kind other than ordinal or set, or an unbound getter, so a
    // stored value of -1 cannot be told apart from these.
    return info != nullptr && (info->Kind == TPropKind::Ordinal || info->Kind == TPropKind::Set) && info->GetOrd
               ? info->GetOrd(Obj)
               : -1;
}

void SetOrdPropByName(TObject* Obj, const String& Name, Int64 Value)
{
    const TPropInfo* info = FindPropInfo(Obj, Name);
    if (info != nullptr && (info->Kind == TPropKind::Ordinal || info->Kind == TPropKind::Set) && info->SetOrd)
        info->SetOrd(Obj, Value);
}

bool SetPropHasElement(TObject* Obj, const String& SetProp, const String& Element)
{
    const TPropInfo* info = FindPropInfo(Obj, SetProp);
    if (info == nullptr || info->Kind != TPropKind::Set)
        return false;
    const Int64 value = info->GetOrd(Obj);
    // Element i of the set is bit i of the ordinal value, and names past the 64th are not looked
    // at. With names {A,B,C} and value 5 (binary 101), "C" is at i=2, and (5>>2)&1 = 1 gives true.
    for (std::size_t i = 0; i < info->ElementNames.size() && i < 64; ++i)
        if (info->ElementNames[i] == Element)
            return ((static_cast<std::uint64_t>(value) >> i) & 1u) != 0;
    return false;
}

bool ChangeSetPropElement(TObject* Obj, const String& SetProp, const String& Element, bool Include)
{
    const TPropInfo* info = FindPropInfo(Obj, SetProp);
    if (info == nullptr || info->Kind != TPropKind::Set || !info->SetOrd)
        return false;
    // The set is edited as text: SetToString gives the element names, one is appended or cut out,
    // and StringToSet turns the text back into a value.
    String text = SetToString(*info, info->GetOrd(Obj));
    if (Include) {
        if (text.find(Element) == String::npos)
            text += "," + Element;
    } else {
        // The patterns are tried in order, so one neighbouring comma goes too: a later element
        // takes its leading comma, a first one its trailing comma, and a lone one goes by itself.
        for (const String& part : {"," + Element, Element + ",", Element}) {
            const std::size_t at = text.find(part);
            if (at != String::npos) {
                text.erase(at, part.size());
                break;
            }
        }
    }
    info->SetOrd(Obj, StringToSet(*info, text));
    return false;
}

bool MethodPropAssigned(TObject* Obj, const String& Name)
{
    const TPropInfo* info = FindPropInfo(Obj, Name);
    // The property counts as assigned only when MethodAssigned is bound and answers true.
    return info != nullptr && info->Kind == TPropKind::Method && info->MethodAssigned && info->MethodAssigned(Obj);
}

void SetMethodPropByName(TObject* Obj, const String& Name, const std::any& Handler)
{
    const TPropInfo* info = FindPropInfo(Obj, Name);
    if (info != nullptr && info->Kind == TPropKind::Method && info->SetMethod)
        info->SetMethod(Obj, Handler);
}
