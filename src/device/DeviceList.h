#pragma once

#include <string>
#include <vector>

// 0 for a model name containing "Ardo", else 1.
int ModelOfName(const std::string& strModelName);

// One compatible device that opened during an enumeration.
struct DeviceLine
{
    std::string strLabel; // display text
    std::string strName;  // model name
    int nIndex = -1;      // enumeration index
};

// What one enumeration found. It changes nothing of the device in use: the caller chooses from it.
struct DeviceList
{
    bool bCounted = false;          // the library was asked for its devices
    int nFound = 0;                 // compatible devices, counting those that could not be opened
    int nLast = -1;                 // enumeration index of the last compatible device
    int nInUse = -1;                // index of the device whose link is the link in use; -1 when absent
    int nPreferred = -1;            // the last device of the preferred model; -1 without a preference
    std::vector<DeviceLine> aLines; // the devices that opened, in enumeration order

    std::vector<std::string> Labels() const;
    // The enumeration index of line nLine; -1 when there is no such line.
    int IndexOfLine(int nLine) const;
    // The line of enumeration index nIndex; null when that device did not open or is absent.
    const DeviceLine* LineOfIndex(int nIndex) const;
};

// The device in use with its model, and the device selection's choice, as a command finds them.
struct DeviceChoice
{
    int nDeviceIndex = -1;
    int nModel = -1;
    int nPrevModel = -1;
    int nSelected = -1;

    bool operator==(const DeviceChoice&) const = default;
};

// The index of the device in use after an enumeration: the preferred device, else the device in
// use found again by its link, so that an index that now names another device (or none) is never
// opened; -1 stays -1.
int DeviceIndexAfter(const DeviceList& list, int nDeviceIndex);
// The choice after an enumeration: the device in use followed as DeviceIndexAfter says, and with
// exactly one compatible device, that device (as the selected one when bStoreInSelected is set)
// and the model of its name, the model before it kept in nPrevModel.
DeviceChoice ChooseAfterEnumeration(const DeviceList& list, DeviceChoice choice, bool bStoreInSelected);
// The choice of line nLine of the device selection: its enumeration index as the selected one
// (-1 when there is no such line) and, for a line that exists, its model.
DeviceChoice ChooseLine(const DeviceList& list, int nLine, DeviceChoice choice);
// The model of a line taken as the model in use, the model before it kept in nPrevModel.
DeviceChoice WithModelOfLine(const DeviceLine& line, DeviceChoice choice);
