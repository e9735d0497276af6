#pragma once
// Hands the front end's screens to the strategy mode and the scenes, which lie
// below the front end. The screens hold nothing: once wired they stay.
void ConnectFrontScreens();
