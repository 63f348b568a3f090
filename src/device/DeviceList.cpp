#include "device/DeviceList.h"

#include <algorithm>

int ModelOfName(const std::string& strModelName)
{
    return strModelName.find("Ardo") != std::string::npos ? 0 : 1;
}

std::vector<std::string> DeviceList::Labels() const
{
    std::vector<std::string> aLabels;
    aLabels.reserve(aLines.size());
    for (const DeviceLine& line : aLines)
        aLabels.push_back(line.strLabel);
    return aLabels;
}

int DeviceList::IndexOfLine(int nLine) const
{
    return nLine >= 0 && static_cast<std::size_t>(nLine) < aLines.size()
               ? aLines[static_cast<std::size_t>(nLine)].nIndex
               : -1;
}

const DeviceLine* DeviceList::LineOfIndex(int nIndex) const
{
    const auto line =
        std::find_if(aLines.begin(), aLines.end(),
                     [nIndex](const DeviceLine& candidate) { return candidate.nIndex == nIndex; });
    return line != aLines.end() ? &*line : nullptr;
}

int DeviceIndexAfter(const DeviceList& list, int nDeviceIndex)
{
    if (list.nPreferred != -1)
        return list.nPreferred;
    return nDeviceIndex != -1 ? list.nInUse : -1;
}

DeviceChoice ChooseAfterEnumeration(const DeviceList& list, DeviceChoice choice, bool bStoreInSelected)
{
    if (!list.bCounted)
        return choice;
    choice.nDeviceIndex = DeviceIndexAfter(list, choice.nDeviceIndex);
    if (list.nFound != 1)
        return choice;
    (bStoreInSelected ? choice.nSelected : choice.nDeviceIndex) = list.nLast;
    choice.nPrevModel = choice.nModel;
    if (!list.aLines.empty())
        choice.nModel = ModelOfName(list.aLines.front().strName);
    return choice;
}

DeviceChoice ChooseLine(const DeviceList& list, int nLine, DeviceChoice choice)
{
    // The dialog's lines skip devices that could not be opened, so a line is not an index.
    choice.nSelected = list.IndexOfLine(nLine);
    if (choice.nSelected == -1)
        return choice;
    return WithModelOfLine(list.aLines[static_cast<std::size_t>(nLine)], choice);
}

DeviceChoice WithModelOfLine(const DeviceLine& line, DeviceChoice choice)
{
    choice.nPrevModel = choice.nModel;
    choice.nModel = ModelOfName(line.strName);
    return choice;
}
