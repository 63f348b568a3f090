#pragma once

#include "model/ControlKind.h"

#include <cstdint>
#include <string>

// The record of one physical control of the open map: its factory half as the driver
// reported it and the "Your Settings" half the user edits. Texts are Windows-1252.
struct Control
{
    ControlKind m_kind = ControlKind::Button; // map files and captions print its kind text
    std::int16_t m_nRow = 0;
    std::int16_t m_nDriverIndex = 0;
    std::string m_strReference;
    std::string m_strName;
    std::string m_strType;
    std::string m_strDirection;
    std::string m_strMidi;
    std::string m_strMsgType;
    std::string m_strData1;
    std::string m_strReleased;
    std::string m_strPressed;
    std::string m_strCwSlow;
    std::string m_strCwFast;
    std::string m_strUserName;
    std::string m_strUserMidi;
    std::string m_strUserMsgType;
    std::string m_strUserData1;
    std::string m_strUserReleased;
    std::string m_strUserPressed;
    std::string m_strUserCwSlow;
    std::string m_strUserCwFast;
    // What the driver holds for the control could not be read: its user message and values are
    // empty rather than a guess, until a read shows them again.
    bool m_bMappingUnknown = false;
};
