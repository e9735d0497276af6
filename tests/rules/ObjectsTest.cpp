/*
 * Checks how the strategy game turns its tables into camps, areas, installations and troops, and
 * how those objects act on orders. Apart from the cell conversions, the tests add rows to data,
 * call Start() to load them, and then work on the live objects and the global row tables, which
 * share state: a change to CampData or GameState affects the next call. Rows therefore have to be
 * complete before Start(). Troops are reached with B(i) by their place in ButaiList, where a
 * carrier from the data takes two places, its own and then its plane's. Moves run in two steps,
 * ReserveMove to record the order and ExecuteMove to carry it out.
 */
#include "StrategyFixture.h"

// Needs no game world, so it uses TEST without the fixture. An unknown or empty cell falls back to
// 0 in all three lookups, which is also the value of a land cell, so a caller cannot tell the two
// apart.
TEST(StrategyCells, Conversions) {
  struct Case {
    const char* cell;
    int domain, cls, indirect;
  } cases[] = {
      {"陸", 0, 0, 0},  {"海", 1, 0, 0},  {"空", 2, 0, 0}, {"", 0, 0, 0},
      {"X", 0, 0, 0},   {"C", 0, 0, 0},  // the trail byte of 海 (8A 43) is no letter of its own
      {"戦", 0, 0, 0},  {"爆", 0, 2, 1},  {"兵", 0, 7, 0}, {"母", 0, 10, 1},
      {"輸", 0, 12, 0}, {"載", 0, 13, 0}, {"砲", 0, 6, 1},
  };
  for (const Case& c : cases) {
    // The literals are UTF-8 while the lookups work on Shift-JIS bytes. The failure message
    // converts back so that it stays readable.
    std::string cell = Utf8ToSjis(c.cell);
    EXPECT_EQ(DomainOfCell(cell), c.domain) << SjisToUtf8(cell);
    EXPECT_EQ(ClassOfCell(cell), c.cls) << SjisToUtf8(cell);
    EXPECT_EQ(IndirectFireOfCell(cell), c.indirect) << SjisToUtf8(cell);
  }
  // The same text goes through both parsers: "12" is 12 in decimal and 0x12, that is 18, in hex.
  // Text that does not parse as a whole gives 0, so "1.5" is not cut to 1, and the prefixes "$"
  // and "0x" are not accepted.
  struct Num {
    const char* cell;
    int number, hex;
  } numbers[] = {{"12", 12, 0x12},  {"-3", -3, 0}, {"FF8000", 0, 0xFF8000},
                 {"abc", 0, 0xABC}, {"1.5", 0, 0}, {"$10", 0, 0},
                 {"0x10", 0, 0},    {"", 0, 0},    {"zz", 0, 0}};
  for (const Num& n : numbers) {
    EXPECT_EQ(NumberOfCell(n.cell), n.number) << n.cell;
    EXPECT_EQ(HexOfCell(n.cell), n.hex) << n.cell;
  }
  // a number that does not fit 32 bits is none, not 0
  EXPECT_EQ(NumberOfCell("2147483647"), INT32_MAX);
  EXPECT_EQ(NumberOfCell("-2147483648"), INT32_MIN);
  EXPECT_EQ(NumberOfCell("2147483648"), std::nullopt);
  EXPECT_EQ(NumberOfCell("-99999999999"), std::nullopt);
  // Eight hex digits fill all 32 bits and are read as a signed value, hence -1. A ninth digit no
  // longer fits and gives no value.
  EXPECT_EQ(HexOfCell("FFFFFFFF"), -1);
  EXPECT_EQ(HexOfCell("100000000"), std::nullopt);
}

TEST_F(StrategyTest, LoadsEverySectionAndTheInitialTroops) {
  // "-1" ends the product list but is itself stored: Product[2] holds it, and the battleship
  // behind it is dropped, so Product[3] is empty.
  data.Section("CampData.csv", "#CAMPPRODUCT").push_back({"ドイツ", "歩兵", "戦車", "-1", "戦艦"});
  Cells many{"イギリス"};
  // More products than a row can take: 60 are given, entries 0 to 51 are filled and the rest are
  // cut off without spilling into the fields that follow.
  for (int i = 0; i < 60; ++i) many.push_back("歩兵");
  data.Section("CampData.csv", "#CAMPPRODUCT").push_back(many);
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  // The last extra cell, 30, overrides the defence. It is written into the shared arms row and not
  // into the troop.
  data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0, {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "30"});
  // a tag is found in any letter case anywhere in its line
  data.Order["ButaiData.csv"] = {"junk #butaiinfo junk"};
  // Copies the rows added so far, so it has to come after the AddButai calls.
  data.Rows["ButaiData.csv"]["junk #butaiinfo junk"] = data.Rows["ButaiData.csv"]["#BUTAIINFO"];
  Start();

  EXPECT_EQ(AreaCount, 24);
  EXPECT_EQ(CampCount, 6);
  EXPECT_EQ(InstTypeCount, 8);
  EXPECT_EQ(ArmsCount, 206);
  EXPECT_EQ(CampData[3].Color, 0xFF8000);
  EXPECT_EQ(CampData[3].Index, 3);
  EXPECT_EQ(CampData[4].Doumei, 2);
  EXPECT_EQ(CampData[5].Relation[2], 100);
  EXPECT_EQ(AreaDistance[1][2], 1);
  EXPECT_EQ(AreaDistance[1][3], 9);
  EXPECT_EQ(AreaData[20].LabelX, 100);
  EXPECT_EQ(AreaData[22].ColdProne, 1);
  EXPECT_EQ(InstData[0].Upgrade[0], Sj("工場"));
  EXPECT_EQ(InstData[0].Upgrade[1], Sj("研究所"));
  EXPECT_EQ(InstData[0].Upgrade[2].Len, 0);
  EXPECT_EQ(InstData[3].HP, 100);
  EXPECT_EQ(InstData[3].Fixed100, 100);
  EXPECT_EQ(ArmsData[2].IndirectFire, 1);
  EXPECT_EQ(ArmsData[0].IndirectFire, 0);
  EXPECT_EQ(ArmsData[4].Domain, kDomainAir);
  EXPECT_EQ(ArmsData[205].Index, 205);
  EXPECT_EQ(ArmsData[0].DevState, kDevDone);

  const CampRow& de = CampData[3];
  EXPECT_EQ(de.Product[0], Sj("歩兵"));
  EXPECT_EQ(de.Product[2], "-1");
  EXPECT_EQ(de.Product[3].Len, 0);
  const CampRow& uk = CampData[4];
  EXPECT_EQ(uk.Product[51], Sj("歩兵"));
  EXPECT_EQ(uk.Product[52].Len, 0);

  // the override holds for the arms row itself, for every troop of it
  EXPECT_EQ(ArmsData[0].Defence, 30);
  // Two troop rows give three troops, because the carrier brings its plane along. The plane is
  // listed directly behind its carrier, which moves the infantry to B(2).
  ASSERT_EQ(s->ButaiList.Count(), 3);
  TButai* carrier = B(0);
  TButai* plane = B(1);
  EXPECT_EQ(plane->Class(), kClassCarriedPlane);
  // The pair is tied twice: by serial in the record, which can be saved, and by pointers in both
  // directions, which have to be rebuilt after a load.
  EXPECT_EQ(plane->Rec.CarrierSerial, carrier->Rec.Serial);
  EXPECT_EQ(carrier->Plane, plane);
  EXPECT_EQ(plane->Carrier, carrier);
  EXPECT_EQ(plane->Rec.Strength, 6);
  // A carried plane shows the type name of its carrier, not the troop name CV1.
  EXPECT_EQ(plane->Name(), Sj("空母"));
  EXPECT_EQ(B(2)->Rec.Serial, 2);
  // Serials run on from 0 through planes as well: carrier 0, plane 1, infantry 2, so 3 is the next
  // one free.
  EXPECT_EQ(GameState.NextTroopSerial, 3);
  EXPECT_EQ(carrier->Inst, A("Sea1")->Slots[0]);
  EXPECT_EQ(plane->Inst, A("Sea1")->Slots[0]);
  EXPECT_EQ(B(2)->Camp, C("ドイツ"));
  EXPECT_EQ(s->PhaseState, 101);
}

// Sea zones have no ports of their own here. They borrow those of the coasts linked to them, and
// the order of the area rows decides which slot a port gets.
TEST_F(StrategyTest, SlotsCapitalsAndPortsInRowOrder) {
  data.AddArea("Island", "小国", {"空き地"}, {});
  for (int i = 1; i <= 5; ++i) data.AddArea("Coast" + std::to_string(i), "小国", {"空き地", "港"}, {"Sea3"});
  Start();
  TArea* berlin = A("Berlin");
  EXPECT_EQ(berlin->Slots[0]->Info.InstName, Sj("ベルリン"));
  EXPECT_EQ(berlin->Row->SlotText[0], Sj("ベルリン"));
  EXPECT_EQ(berlin->Slots[0]->Info.Flags, kInstCapital);
  EXPECT_EQ(berlin->Slots[0]->Info.IndusYield, 15);
  EXPECT_EQ(berlin->Slots[0]->Info.Capacity, 1);
  // Slots the row does not fill still exist as installations of type "-1". That is why InstList
  // holds exactly five per area.
  EXPECT_EQ(berlin->Slots[3]->TypeName(), "-1");
  EXPECT_EQ(berlin->Owner, C("ドイツ"));
  // The variable with the area's index holds the index of the owning camp, 3 for Germany.
  EXPECT_EQ(GameVars[berlin->Index], 3);
  EXPECT_EQ(berlin->Row->Reserved1016, -1);
  EXPECT_EQ(s->InstList.Count(), AreaCount * 5);

  TArea* sea1 = A("Sea1");
  // Both areas point to the same TInst, so damage, a new owner or a berthed ship shows from the
  // land side and from the sea side.
  EXPECT_EQ(sea1->Slots[1], berlin->Slots[1]);
  EXPECT_EQ(sea1->Slots[2], A("London")->Slots[1]);
  // The entries are 0 or 1 flags for slots 1 to 3: Berlin's and London's ports set two of them,
  // and the third slot stays unlinked.
  EXPECT_EQ(sea1->LinkedPort[1] + sea1->LinkedPort[2] + sea1->LinkedPort[3], 2);
  EXPECT_EQ(A("Sea2")->Slots[1], A("Kiel")->Slots[1]);
  EXPECT_EQ(A("Moscow")->Slots[1]->Area, A("Moscow"));  // its last link is land

  // a fifth coast of one zone is refused: the zone keeps its own sea in slot 0
  TArea* sea3 = A("Sea3");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(sea3->Slots[k], A("Coast" + std::to_string(k))->Slots[1]) << k;
  EXPECT_EQ(sea3->SlotType(0), Sj("海"));
  EXPECT_TRUE(DebugLogContains("Err:Port Slot Full @ LinkPorts Sea3 <- Coast5"));
  // All five coast ports count for their owner, including the refused one. The zones count 7
  // linked ports: Berlin, London, Kiel and the first four coasts.
  EXPECT_EQ(s->CountCampInsts(Sj("小国"), Sj("港")), 5);
  EXPECT_EQ(s->CountCampInsts(Sj("無所属"), Sj("港")), 7);  // linked ports count for the zones
  EXPECT_EQ(s->CountBorders(Sj("ドイツ"), Sj("独立勢力")), 1);
}

// Covers three values derived from an area's rows and slots: which areas are connected, the
// defence and capacity summary, and the control ratio.
TEST_F(StrategyTest, ConnectivitySummaryAndControl) {
  data.AddArea("Island", "小国", {"空き地"}, {});
  // Sea1 is listed first, but the last link is Berlin, which is land. Hamburg is therefore not
  // connected to Sea1, as the table below expects.
  data.AddArea("Hamburg", "ドイツ", {"空き地"}, {"Sea1", "Berlin"});
  Start();
  struct Case {
    const char* a;
    const char* b;
    bool want;
  } cases[] = {{"Berlin", "Sea1", true},   {"Sea1", "Berlin", true},  {"Kiel", "Sea1", false},
               {"Hamburg", "Sea1", false}, {"Sea1", "Sea2", true},    {"Sea1", "Sea3", false},
               {"Berlin", "Kiel", false},  {"Island", "Sea0", false}, {"Sea0", "Island", false}};
  for (const Case& c : cases) EXPECT_EQ(A(c.a)->IsConnected(A(c.b)), c.want) << c.a << "-" << c.b;
  EXPECT_FALSE(A("Sea1")->IsConnected(nullptr));

  TArea* moscow = A("Moscow");
  moscow->Row->DefenceBonus = 20;
  moscow->UpdateSummary();
  // The second call shows that the summary is rebuilt from scratch and not added up: the defence
  // stays 20 from the bonus plus 30 from the installations.
  moscow->UpdateSummary();
  EXPECT_EQ(moscow->Defence, 50);
  // An installation without hit points gives no defence, so only the bonus of 20 is left.
  moscow->Slots[0]->Info.HP = 0;
  moscow->UpdateSummary();
  EXPECT_EQ(moscow->Defence, 20);

  TArea* berlin = A("Berlin");
  EXPECT_TRUE(berlin->HasCapacity(3));  // the sea answers for mask 3
  EXPECT_EQ(berlin->PortCapacity, 3);
  EXPECT_EQ(berlin->AirCapacity, 2);
  EXPECT_EQ(berlin->FindAirfieldSlot(), 2);
  EXPECT_FALSE(A("Kiel")->HasCapacity(4));

  // The percentage is cut, not rounded, so 100 means undamaged: 999 of 1000 gives 99. Anything
  // above zero gives at least 1, as 1 of 250 would otherwise be cut from 0.4 to 0, the value for
  // complete loss.
  struct Ratio {
    int hp, maxHp, want;
  } ratios[] = {{1, 250, 1}, {999, 1000, 99}, {0, 100, 0}, {100, 100, 100}};
  for (const Ratio& r : ratios) {
    moscow->Slots[0]->Info.HP = r.hp;
    moscow->Slots[0]->Info.MaxHP = r.maxHp;
    EXPECT_EQ(moscow->ControlRatio(), r.want) << r.hp << "/" << r.maxHp;
  }
  EXPECT_EQ(A("Island")->ControlRatio(), 0);  // only "空き地" and "-1"
  EXPECT_EQ(A("Sea0")->ControlRatio(), 0);    // counted, but no hit points at all
}

// The carrier's plane sits in the same slot of Sea1 as the ship. Were it counted, the zone would
// report an air troop.
TEST_F(StrategyTest, TroopCountsIgnoreCarriedPlanes) {
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  data.AddButai("戦闘機", "F1", "ドイツ", "Berlin", 2);
  Start();
  TArea* sea1 = A("Sea1");
  sea1->UpdateSummary();
  EXPECT_EQ(sea1->TroopCount[kDomainSea], 1);
  EXPECT_EQ(sea1->TroopCount[kDomainAir], 0);
  TArea* berlin = A("Berlin");
  // StrongestCamp looks at the main slot, and the fighter stands on the airfield in slot 2, so it
  // does not make Germany the strongest.
  EXPECT_EQ(berlin->StrongestCamp(), 0);  // slot 0 is empty
  EXPECT_TRUE(berlin->HasRoom(4));
  EXPECT_EQ(berlin->FindUsableAirfield(C("ドイツ")), 2);
  // Whether an airfield is usable depends on the camp that asks, and -1 means there is none for
  // it.
  EXPECT_EQ(berlin->FindUsableAirfield(C("イギリス")), -1);
}

TEST_F(StrategyTest, ConstructionTakesThreeTurnsAndKeepsOwnNames) {
  Start();
  TArea* kiel = A("Kiel");
  TInst* plot = kiel->Slots[0];
  // This plot lies in Moscow, so its costs go to another camp and do not disturb the sums checked
  // on Kiel's owner.
  TInst* named = A("Moscow")->Slots[1];
  named->Info.InstName.Assign("Werft");
  CampRow& owner = *kiel->Owner->Row;
  int32_t money = owner.Money, indus = owner.Indus;
  const int factory = InstTypeIndexByName(Sj("工場"));
  plot->StartBuild(factory);
  named->StartBuild(factory);
  // The whole price is taken when the build starts, not turn by turn.
  EXPECT_EQ(owner.Money, money - 100);
  EXPECT_EQ(owner.Indus, indus - 50);
  plot->Info.HP = 0;
  EXPECT_FALSE(plot->AdvanceBuild());
  EXPECT_FALSE(plot->AdvanceBuild());
  EXPECT_TRUE(plot->AdvanceBuild());
  // The call that finishes the build is the one that returns true. Further calls find nothing
  // under construction and return false, so a completion is reported once.
  EXPECT_FALSE(plot->AdvanceBuild());
  EXPECT_EQ(plot->TypeName(), Sj("工場"));
  EXPECT_EQ(plot->Info.InstName, Sj("工場"));
  EXPECT_EQ(plot->Info.HP, 60);
  // Finishing replaces the type data but keeps what belongs to the place: area, slot and owner.
  // The text in the area row has to follow the new type too.
  EXPECT_EQ(plot->Info.AreaIndex, kiel->Index);
  EXPECT_EQ(plot->Info.OwnerName, Sj("独立勢力"));
  EXPECT_EQ(kiel->Row->SlotText[0], Sj("工場"));
  // A default name is replaced by the name of the new type, while a name given to the installation
  // survives the rebuild.
  for (int i = 0; i < 3; ++i) named->AdvanceBuild();
  EXPECT_EQ(named->Info.InstName, "Werft");

  plot->StartBuild(1);  // a reset to the vacant plot
  EXPECT_EQ(plot->TypeName(), Sj("空き地"));
  EXPECT_EQ(plot->Info.SlotIndex, 0);
  EXPECT_EQ(plot->Info.OwnerName, Sj("独立勢力"));
  EXPECT_EQ(owner.Money, money - 100);  // a reset costs nothing
}

// A land troop at sea changes its class and strength scale but keeps its own arms index, which is
// how it finds its way back to infantry on landing.
TEST_F(StrategyTest, LandTroopsShipAsTransportsAndLandAgain) {
  data.AddButai("歩兵", "Inf1", "ドイツ", "Kiel", 0);
  data.AddButai("歩兵", "Inf2", "ドイツ", "Sea2", 0);
  Start();
  TButai* inf = B(0);
  inf->Rec.Strength = 6;
  inf->ReserveMove(A("Sea2")->Index, 0);
  EXPECT_EQ(inf->Rec.Status, kStatusOrdered);
  inf->ExecuteMove();
  EXPECT_EQ(inf->Area, A("Sea2"));
  EXPECT_EQ(inf->Class(), kClassTransport);
  EXPECT_EQ(inf->Rec.Strength, 4);  // 8 x 6 / 10 = 4.8
  EXPECT_EQ(inf->Rec.MaxStrength, 8);
  EXPECT_EQ(inf->Rec.ArmsIndex, 0);
  inf->ReserveMove(A("Kiel")->Index, 0);
  inf->ExecuteMove();
  EXPECT_EQ(inf->Area, A("Kiel"));
  EXPECT_EQ(inf->Class(), kClassInfantry);
  // Landing scales the strength held before boarding, 6, by what is left of the transport, 4 of 8.
  // The result is cut to whole points at each change, so even a trip without a fight turns 6 into
  // 4 and then into 3.
  EXPECT_EQ(inf->Rec.Strength, 3);  // 6 x 4 / 8
  EXPECT_EQ(inf->Rec.MaxStrength, 10);

  // placed at sea by the data: a transport that lands with its own strength
  TButai* atSea = B(1);
  // There is no strength from before boarding to scale here, so the 10 from the data goes through
  // unchanged in both directions.
  EXPECT_EQ(atSea->Class(), kClassTransport);
  EXPECT_EQ(atSea->Rec.Strength, 10);
  atSea->ReserveMove(A("Kiel")->Index, 0);
  atSea->ExecuteMove();
  EXPECT_EQ(atSea->Class(), kClassInfantry);
  EXPECT_EQ(atSea->Rec.Strength, 10);

  // a transport by its own arms berths as it is
  TButai* ship = s->NewButai(A("Sea1")->Slots[0], kTransportArms);
  // Entry into a port depends on the relation between the ship's camp and the owner, so the camp
  // is set before the move.
  ship->SetCamp(C("ドイツ"));
  ship->ReserveMove(A("Berlin")->Index, 1);
  ship->ExecuteMove();
  EXPECT_EQ(ship->Inst, A("Berlin")->Slots[1]);
  EXPECT_EQ(ship->Arms, &ArmsData[kTransportArms]);
  EXPECT_EQ(ship->Rec.Strength, 8);
  EXPECT_EQ(ship->Rec.MaxStrength, 8);
}

TEST_F(StrategyTest, ColdWaveAndMoveReservations) {
  data.AddButai("戦闘機", "F1", "ドイツ", "Berlin", 2);
  data.AddButai("戦艦", "BB1", "ドイツ", "Sea1", 0);
  Start();
  TButai* fighter = B(0);
  GameState.ColdWaveTurns = 1;
  fighter->ReserveMove(A("Moscow")->Index, 0);
  // An order refused because of the cold leaves no move at all. An unconnected target, further
  // down, is instead turned into an order to stay.
  EXPECT_EQ(fighter->Rec.MoveArea, -1);
  EXPECT_TRUE(DebugLogContains(Sj("寒波により移動不可")));
  fighter->ReserveMove(A("London")->Index, 1);
  EXPECT_EQ(fighter->Rec.MoveArea, A("London")->Index);
  EXPECT_EQ(fighter->Rec.Status, kStatusOrdered);
  GameState.ColdWaveTurns = 0;
  fighter->ReserveMove(A("Moscow")->Index, 0);
  EXPECT_EQ(fighter->Rec.MoveArea, A("Moscow")->Index);
  EXPECT_TRUE(DebugLogContains("MvRsrv " + Sj("ドイツ") + "F1:Berlin>Moscow:0"));
  // an air attack does not move the troop
  fighter->ExecuteMove();
  EXPECT_EQ(fighter->Area, A("Berlin"));
  // The attack uses up the order although the fighter stays where it is, so it is not flown again
  // by the next ExecuteMove.
  EXPECT_EQ(fighter->Rec.MoveArea, -1);

  TButai* ship = B(1);
  ship->ReserveMove(A("Sea5")->Index, 0);  // not connected: it stays, ordered
  EXPECT_EQ(ship->Rec.MoveArea, A("Sea1")->Index);
  EXPECT_EQ(ship->Rec.Status, kStatusOrdered);
  ship->ReserveMove(A("Sea2")->Index, 0);
  EXPECT_EQ(ship->Rec.MoveArea, A("Sea2")->Index);
}

// One order to the carrier can end as two different ones: the ship is told to stay, and the plane
// takes over the attack on the target.
TEST_F(StrategyTest, CarrierIntoHostileWatersSendsItsPlane) {
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  data.AddButai("戦艦", "BB1", "イギリス", "Sea2", 0);
  Start();
  TButai* carrier = B(0);
  TButai* plane = carrier->Plane;
  ASSERT_NE(plane, nullptr);
  carrier->ReserveMove(A("Sea2")->Index, 0);
  EXPECT_EQ(carrier->Rec.MoveArea, A("Sea1")->Index);
  EXPECT_EQ(carrier->Rec.Status, kStatusOrdered);
  EXPECT_EQ(plane->Rec.MoveArea, A("Sea2")->Index);
  EXPECT_EQ(plane->Rec.Status, kStatusOrdered);

  // with the enemy gone the carrier sails, and its plane follows it
  s->RemoveButai(B(2));
  // The same order now gives another result because ReserveMove looks at who is in the target area
  // at that moment.
  carrier->ReserveMove(A("Sea2")->Index, 0);
  EXPECT_EQ(carrier->Rec.MoveArea, A("Sea2")->Index);
  carrier->ExecuteMove();
  EXPECT_EQ(carrier->Inst, A("Sea2")->Slots[0]);
  EXPECT_EQ(plane->Inst, A("Sea2")->Slots[0]);
  // The plane has to leave the list of the old slot as well, or it would be found in two places.
  EXPECT_FALSE(A("Sea1")->Slots[0]->Butai.Contains(plane));
}

TEST_F(StrategyTest, PortEntryNeedsAPlainAllyOrATransport) {
  data.AddButai("戦艦", "BB1", "ドイツ", "Sea1", 0);
  data.AddButai("戦艦", "BB2", "ドイツ", "Sea2", 0);
  // The rows are replaced before Start() so that all three camps share alliance 1, while only
  // Britain and Germany also have the pact value 2. That gives relation 3 between those two, and 5
  // between Germany and the minor camp.
  data.Rows["CampData.csv"]["#CAMPNEGO"][4] = {"イギリス", "1", "2"};
  data.Rows["CampData.csv"]["#CAMPNEGO"][3] = {"ドイツ", "1", "2"};
  data.Rows["CampData.csv"]["#CAMPNEGO"][0] = {"独立勢力", "1", "0"};
  Start();
  TButai* ship = B(0);
  ASSERT_EQ(s->GetRelation(C("ドイツ"), C("イギリス")), 3);
  ship->ReserveMove(A("London")->Index, 1);
  ship->ExecuteMove();
  EXPECT_EQ(ship->Area, A("Sea1"));

  // an allied minor owner (relation 5) lets in transports only
  TButai* other = B(1);
  ASSERT_EQ(s->GetRelation(C("ドイツ"), C("独立勢力")), 5);
  other->ReserveMove(A("Kiel")->Index, 1);
  other->ExecuteMove();
  EXPECT_EQ(other->Area, A("Sea2"));
  // Being turned away at the port ends the order, and the ship does not try again by itself.
  EXPECT_EQ(other->Rec.MoveArea, -1);
  EXPECT_TRUE(DebugLogContains(Sj("輸送船でなく、同盟国でない  ⇒上陸できない")));

  // Without the pact the two camps are plain allies. Relations are worked out from the rows at
  // each query, so the change counts at once and the same order now succeeds.
  CampData[3].Fusen = CampData[4].Fusen = 0;
  ship->ReserveMove(A("London")->Index, 1);
  ship->ExecuteMove();
  EXPECT_EQ(ship->Inst, A("London")->Slots[1]);
}

// A stay order is a move to the troop's own area and slot. If it went through the ordinary port
// entry, the ship would be turned away by the full port it is already part of.
TEST_F(StrategyTest, AShipOrderedToStayKeepsItsBerthInAFullPort) {
  for (const char* name : {"BB1", "BB2", "BB3"}) data.AddButai("戦艦", name, "ドイツ", "Berlin", 1);
  Start();
  TInst* port = A("Berlin")->Slots[1];
  ASSERT_EQ(port->Butai.Count(), 3);
  ASSERT_FALSE(A("Berlin")->HasRoom(2));  // the port holds three
  TButai* ship = B(0);
  ship->ReserveMove(A("Sea5")->Index, 0);  // not connected: ordered to stay
  ASSERT_EQ(ship->Rec.MoveArea, A("Berlin")->Index);
  ASSERT_EQ(ship->Rec.MoveSlot, 1);
  ship->ExecuteMove();
  EXPECT_EQ(ship->Inst, port);
  EXPECT_EQ(ship->Rec.SlotIndex, 1);
  EXPECT_EQ(port->Butai[0], ship);  // not even moved to the end of the list
  EXPECT_TRUE(A("Berlin")->Slots[0]->Butai.Empty());
}

// Germany owns the port area, so the relation cannot be what stops the ship, and the state of the
// two ports alone decides.
TEST_F(StrategyTest, OnlyTheTargetPortBeingDestroyedKeepsAShipOut) {
  data.AddArea("Danzig", "ドイツ", {"空き地", "港", "港"}, {"Sea3"});
  data.AddButai("戦艦", "BB1", "ドイツ", "Sea3", 0);
  Start();
  TArea* danzig = A("Danzig");
  TButai* ship = B(0);
  struct Case {
    const char* what;
    int destroyed, target;
    bool enters;
  } cases[] = {
      {"the other port destroyed", 1, 2, true},
      {"the target destroyed, the first port whole", 2, 2, false},
      {"the first port, destroyed", 1, 1, false},
      {"both whole", -1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left the ship in a port, so each one starts again from Sea3.
    ship->SetInst(A("Sea3")->Slots[0]);
    // Undamaged ports get their full hit points back, which undoes the previous case. With -1 no
    // slot matches and both stay whole.
    for (int k = 1; k <= 2; ++k) danzig->Slots[k]->Info.HP = k == c.destroyed ? 0 : danzig->Slots[k]->Info.MaxHP;
    // The log keeps older messages, and a refusal from the previous case would otherwise be found
    // again.
    ClearDebugLog();
    ship->ReserveMove(danzig->Index, c.target);
    ASSERT_EQ(ship->Rec.MoveArea, danzig->Index);
    ship->ExecuteMove();
    EXPECT_EQ(ship->Inst, c.enters ? danzig->Slots[c.target] : A("Sea3")->Slots[0]);
    EXPECT_EQ(DebugLogContains(Sj("港が破壊")), !c.enters);
  }
}

TEST_F(StrategyTest, ReplenishRefitAndPower) {
  data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  Start();
  TButai* inf = B(0);
  EXPECT_EQ(inf->Power(), 8);  // (log2 8 x 10 x 0.25 + 0.5) x 10 / 10
  inf->Rec.Status = kStatusProducing;
  EXPECT_EQ(inf->Power(), 0);
  inf->Rec.Status = kStatusIdle;

  inf->Rec.Strength = 5;
  // Five lost points cost 10 funds and 5 material each. The first attempt fails as a whole: no
  // partial refill and no material taken, so the 975 below is 1000 less one payment of 25.
  EXPECT_EQ(inf->ReplenishCostFunds(), 50);
  EXPECT_EQ(inf->ReplenishCostMaterial(), 25);
  CampRow& de = CampData[3];
  de.Money = 50;
  inf->Replenish();
  EXPECT_EQ(inf->Rec.Strength, 5);  // funds equal to the cost are not enough
  EXPECT_EQ(de.Money, 50);
  de.Money = 51;
  inf->Replenish();
  EXPECT_EQ(inf->Rec.Strength, 10);
  EXPECT_EQ(de.Money, 1);
  EXPECT_EQ(de.Indus, 975);

  TButai* carrier = B(1);
  // A single call on the carrier refills the plane too, here from 1 to 6, and the 30 funds checked
  // below are the price of the whole call.
  carrier->Rec.Strength = 9;
  carrier->Plane->Rec.Strength = 1;
  de.Money = de.Indus = 10000;
  carrier->Replenish();
  EXPECT_EQ(carrier->Plane->Rec.Strength, 6);
  EXPECT_EQ(de.Money, 10000 - 30);

  // The refit is only ordered here: the status and the target arms index are set, and the troop
  // does not change type in this call.
  inf->Customize(0);  // to the cheaper tank: no cost
  EXPECT_EQ(inf->Rec.Status, kStatusRefit);
  EXPECT_EQ(inf->Rec.RefitTarget, Arms("戦車"));
  EXPECT_EQ(de.Money, 10000 - 30);
  inf->Customize(1);  // no second refit target
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ Customize"));
}

// The minimal world with the sample scenario's installation types and arms.
class SampleTablesTest : public StrategyTest {
 protected:
  // The table files have to replace the minimal rows before Start() reads them. Tests of this
  // class therefore find a running game and do not call Start() themselves.
  void SetUp() override {
    StrategyTest::SetUp();
    const std::filesystem::path tables =
        std::filesystem::path(TAVRIN_FIXTURES).parent_path().parent_path().parent_path() / "sample" / "text";
    data.RawFromFile("InstData.csv", tables / "InstData.csv");
    data.RawFromFile("ArmsData.csv", tables / "ArmsData.csv");
    Start();
  }
};

TEST_F(SampleTablesTest, InstallationRowsHoldEveryColumn) {
  struct Row {
    const char* type;
    int32_t category, money, indus, devel, capacity, defence, flags, domains, buildMoney, buildIndus, buildTurns;
    const char *base, *text13;
    int32_t maxHp, weight;
    const char* description;
  } rows[] = {
      {"港", 0, 10, 5, 0, 4, 20, 3, 2, 200, 150, 3, "空き地", "港", 100, 30, "港：艦船の停泊と建造"},
      {"研究センター", 2, 0, 0, 25, 2, 20, 0, 0, 600, 300, 5, "研究所", "研究", 120, 10,
       "研究センター：開発力が高い"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const int i = InstTypeIndexByName(Sj(r.type));
    // InstData is indexed with the result next, so a name that is not found has to end the test
    // here.
    ASSERT_GE(i, 0);
    const InstRow& t = InstData[i];
    // Listing the columns by name tells a failure exactly which one is shifted or misread. Hit
    // points start at the maximum, which is why both are compared with the same number.
    const struct {
      const char* column;
      int32_t got, want;
    } fields[] = {
        {"category", t.Category, r.category},          {"funds", t.MoneyYield, r.money},
        {"industry", t.IndusYield, r.indus},           {"development", t.DevelYield, r.devel},
        {"capacity", t.Capacity, r.capacity},          {"defence", t.Defence, r.defence},
        {"flags", t.Flags, r.flags},                   {"domains", t.DomainBits, r.domains},
        {"build funds", t.BuildMoney, r.buildMoney},   {"build industry", t.BuildIndus, r.buildIndus},
        {"build turns", t.BuildTurns, r.buildTurns},   {"maximum hit points", t.MaxHP, r.maxHp},
        {"computer weight", t.ComWeight, r.weight},    {"hit points", t.HP, r.maxHp},
        {"fixed 100", t.Fixed100, 100},
    };
    for (const auto& f : fields) EXPECT_EQ(f.got, f.want) << f.column;
    EXPECT_EQ(t.BaseType, Sj(r.base));
    EXPECT_EQ(t.TypeText13, Sj(r.text13));
    EXPECT_EQ(t.Description, Sj(r.description));
  }
}

// Each attack value is divided by 10 and cut before adding: 15, 10, 80 and 5 give 1 + 1 + 8 + 0 =
// 10, where 110 / 10 would give 11. The sum is then scaled by strength over full strength and cut
// again.
TEST_F(SampleTablesTest, SeaAndAirPowerTruncatesEachAttack) {
  struct Case {
    const char* arms;
    int32_t strength, want;  // the sum before the division would give more
  } cases[] = {
      {"Bf109F", 10, 3},          // 38 5 3 0: 3 + 0 + 0 + 0, not 46 / 10 = 4
      {"Bf109F", 5, 1},           // 3 x 5 / 10
      {"He111H", 10, 2},          // 6 18 10 0, installations not counted
      {"ソードフィッシュ", 10, 4},  // a carried plane: 8 8 40 5
      {"ドイッチュラント級", 15, 10},  // 15 10 80 5
      {"ドイッチュラント級", 7, 4},    // 10 x 7 / 15
  };
  TInst* berlin = A("Berlin")->Slots[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arms);
    TButai* b = s->NewButai(berlin, Arms(c.arms));
    ASSERT_NE(b, nullptr);
    b->Rec.Strength = c.strength;
    EXPECT_EQ(b->Power(), c.want) << c.strength;
  }
}

TEST_F(StrategyTest, Relations) {
  data.AddCamp("Peace", "-1", 1, 8);
  Start();
  TCamp* de = C("ドイツ");
  TCamp* uk = C("イギリス");
  TCamp* minor = C("無所属");
  TCamp* peace = C("Peace");
  EXPECT_EQ(s->GetRelation(de, de), 1);
  // A camp compared with itself is checked before any pact, so the result is 1 even for the camp
  // at peace.
  EXPECT_EQ(s->GetRelation(peace, peace), 1);
  EXPECT_EQ(s->GetRelation(peace, de), 2);
  EXPECT_EQ(s->GetRelation(minor, uk), 4);
  // Row 1 is the unaffiliated camp. Giving it Britain's alliance number raises the relation from 4
  // to 5, and the null case at the end relies on this change still being in force.
  CampData[1].Doumei = 2;
  EXPECT_EQ(s->GetRelation(minor, uk), 5);
  EXPECT_EQ(s->GetRelation(de, uk), 0);
  EXPECT_TRUE(s->IsAtWar(de, uk));
  EXPECT_TRUE(s->IsHostile(de, C("小国")));
  EXPECT_EQ(s->GetRelation(nullptr, uk), 5);  // no camp: the unaffiliated camp
}

// Other objects hold plain pointers to troops, so removal has to clear the slot lists, the combat
// lists and slots, and the selected detail object, for the carrier and for its plane.
TEST_F(StrategyTest, RemovingACarrierTakesItsPlaneAndEveryReference) {
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  data.AddButai("空母", "CV2", "ドイツ", "Sea1", 0);
  data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
  Start();
  ASSERT_EQ(s->ButaiList.Count(), 5);
  TButai* carrier = B(0);
  TButai* plane = B(1);
  auto combat = std::make_unique<TCombatInfo>();
  combat->SankaButai.Add(carrier);
  combat->SankaButai.Add(plane);
  combat->AttackSlots[0] = plane;
  combat->DefendSlots[5] = carrier;
  // Taken before the move below, which empties the unique_ptr. The combat itself stays at the same
  // address in CombatList.
  TCombatInfo* e = combat.get();
  s->CombatList.push_back(std::move(combat));
  s->DetailObject = plane;

  s->RemoveButai(carrier);
  // Five troops were loaded: two carriers with their planes and the infantry. Removing one carrier
  // takes two of them.
  EXPECT_EQ(s->ButaiList.Count(), 3);
  EXPECT_EQ(s->DetailObject, nullptr);
  EXPECT_TRUE(e->SankaButai.Empty());
  EXPECT_EQ(e->AttackSlots[0], nullptr);
  EXPECT_EQ(e->DefendSlots[5], nullptr);
  EXPECT_EQ(A("Sea1")->Slots[0]->Butai.Count(), 2);

  // a plane troop lost leaves its carrier in the game, without a plane
  TButai* second = B(0);
  ASSERT_EQ(second->Class(), kClassCarrier);
  s->RemoveButai(second->Plane);
  ASSERT_EQ(s->ButaiList.Count(), 2);
  EXPECT_EQ(B(0), second);
  EXPECT_EQ(second->Plane, nullptr);
  EXPECT_EQ(A("Sea1")->Slots[0]->Butai.Count(), 1);
  second->Rec.Strength = 5;
  second->Replenish();  // refills no plane
  EXPECT_EQ(second->Rec.Strength, 10);
  second->ReserveMove(A("Sea5")->Index, 0);  // not connected: it stays, and sends no plane
  EXPECT_EQ(second->Rec.MoveArea, A("Sea1")->Index);
  s->RemoveButai(second);
  EXPECT_EQ(s->ButaiList.Count(), 1);
  EXPECT_TRUE(A("Sea1")->Slots[0]->Butai.Empty());

  // disbanding a carrier removes its plane too

  TButai* inf = B(0);
  TButai* made = s->NewButai(A("Sea1")->Slots[0], Arms("空母"));
  TButai* madePlane = s->NewCarriedButai(made, Arms("艦載機"));
  EXPECT_EQ(made->Rec.Serial + 1, madePlane->Rec.Serial);
  // A carried plane records no place of its own. It is located through its carrier, so the record
  // stays right wherever the ship goes.
  EXPECT_EQ(madePlane->Rec.AreaName.Len, 0);
  EXPECT_EQ(madePlane->Rec.SlotIndex, -1);
  // With -1 the call disbands the troop, so made and madePlane must not be used after it.
  made->Customize(-1);
  EXPECT_EQ(s->ButaiList.Count(), 1);
  EXPECT_EQ(B(0), inf);

  // the load path empties the installation lists before removing: logged, no dangling entry
  A("Berlin")->Slots[0]->Butai.Clear();
  s->RemoveButai(inf);
  EXPECT_TRUE(DebugLogContains("Error Not Match Inst.Butai<->Butai.Inst"));
  EXPECT_TRUE(s->ButaiList.Empty());
}

// Follows a save and load: the records are copied, all troops removed, and the links rebuilt from
// what the records say.
TEST_F(StrategyTest, RestoredTroopsRelinkByName) {
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 1);
  data.AddButai("歩兵", "Inf1", "ドイツ", "Sea2", 0);
  data.AddButai("歩兵", "Gone", "ドイツ", "A_EXIT", -1);
  Start();
  B(1)->FollowCarrier(B(0)->Inst);  // as a plane troop made in the game
  std::vector<TButaiRecord> saved;
  // The record is copied by value, because the troop it belongs to is removed before the restore.
  for (TButai* b : s->ButaiList) saved.push_back(b->Rec);
  while (!s->ButaiList.Empty()) s->RemoveButai(s->ButaiList.Last());
  // All records are restored before anything is linked, since a troop may refer to another one, as
  // a plane does to its carrier by serial.
  for (const TButaiRecord& r : saved) s->RestoreButai(r);
  s->RelinkObjects();
  s->LinkButai();
  ASSERT_EQ(s->ButaiList.Count(), 4);
  TButai* carrier = B(0);
  TButai* plane = B(1);
  EXPECT_EQ(carrier->Inst, A("Sea1")->Slots[1]);  // a berth in the linked port
  EXPECT_EQ(carrier->Plane, plane);
  EXPECT_EQ(plane->Inst, carrier->Inst);
  EXPECT_NE(plane->Area, nullptr);
  EXPECT_EQ(B(2)->Class(), kClassTransport);
  EXPECT_EQ(B(2)->Rec.ArmsIndex, 0);
  // A troop off the map comes back without area and installation but keeps its camp, so code that
  // walks the troop list has to expect null for both.
  EXPECT_EQ(B(3)->Area, nullptr);
  EXPECT_EQ(B(3)->Inst, nullptr);
  EXPECT_EQ(B(3)->Camp, C("ドイツ"));
}

// The row tables are global and outlive a TSLGState, so a new game has to reset them completely.
TEST_F(StrategyTest, TwoGamesInOneRunStartFromTheSameState) {
  data.AddButai("空母", "CV1", "ドイツ", "Sea1", 0);
  Start();
  std::vector<uint8_t> areas(sizeof(AreaData)), camps(sizeof(CampData)), arms(sizeof(ArmsData));
  // The comparison covers the raw bytes of the whole arrays, including unused rows and text behind
  // the end of a string. Text left over from the first game would fail it even if no field showed
  // it.
  std::memcpy(areas.data(), AreaData, areas.size());
  std::memcpy(camps.data(), CampData, camps.size());
  std::memcpy(arms.data(), ArmsData, arms.size());
  int troops = s->ButaiList.Count();

  // the first game changes what a game changes
  A("Berlin")->Row->DefenceBonus = 20;
  CampData[3].Emergency = 1;
  CampData[3].UnmetNeedTotal = 77;
  CampData[4].Product[40].Assign("junk");
  ArmsData[0].Defence = 99;
  GameState.ColdWaveTurns = 2;
  GameVars[7] = 5;
  s->NewButai(A("Berlin")->Slots[0], 0);
  A("Kiel")->Slots[0]->StartBuild(InstTypeIndexByName(Sj("工場")));
  s.reset();

  s = std::make_unique<TSLGState>();
  // Start() is not used for the second game, so the variables are reset by hand before StartGame
  // fills them.
  s->ResetGameVars();
  ASSERT_TRUE(s->StartGame());
  EXPECT_EQ(std::memcmp(areas.data(), AreaData, areas.size()), 0);
  EXPECT_EQ(std::memcmp(camps.data(), CampData, camps.size()), 0);
  EXPECT_EQ(std::memcmp(arms.data(), ArmsData, arms.size()), 0);
  EXPECT_EQ(s->ButaiList.Count(), troops);
  EXPECT_EQ(B(0)->Rec.Serial, 0);
  EXPECT_EQ(GameState.ColdWaveTurns, 0);
  // Variable 7 belongs to the area with index 7, so the 5 written above has to give way to that
  // area's owner.
  EXPECT_EQ(GameVars[7], A("Sea7")->Owner->Index);
  EXPECT_EQ(A("Kiel")->Slots[0]->Info.BuildTurnsLeft, 0);
}

TEST_F(StrategyTest, StrengthAndHostilityQueries) {
  data.AddArea("Lux", "小国", {"首都", "空き地"}, {"Berlin"});
  data.AddButai("歩兵", "DE", "ドイツ", "Lux", 0);
  data.AddButai("歩兵", "SU", "ソ連", "Lux", 0);
  data.AddButai("戦闘機", "UK", "イギリス", "Lux", 0);
  Start();
  TArea* lux = A("Lux");
  TInst* main = lux->Slots[0];
  TCamp* minor = C("小国");
  EXPECT_EQ(lux->StrongestCamp(), 3);  // camps 3 and 5 tie: the lower wins
  EXPECT_EQ(main->FindHostileCamp(minor), C("イギリス"));
  B(2)->Rec.MoveArea = A("Berlin")->Index;  // leaving: it does not hold the area
  EXPECT_EQ(main->FindHostileCamp(minor), C("ソ連"));
  // The departing British troop still counts towards the enemy power, although it no longer counts
  // as holding the area.
  EXPECT_EQ(lux->EnemyPower(C("ドイツ")), B(1)->Power() + B(2)->Power());
  EXPECT_EQ(lux->EnemyAntiLand(C("ドイツ")), 10 + 10);
  EXPECT_EQ(lux->EnemyAirDefence(C("ドイツ")), 40 * 50);
  EXPECT_EQ(lux->EnemyNavalPower(C("ドイツ"), 4), 0);
  EXPECT_EQ(lux->GetPower(3), B(0)->Power());
  EXPECT_FALSE(lux->CanBeOccupied());  // the three majors are hostile to each other
  // Removed from the back, because taking out B(1) first would move the British troop into its
  // place.
  s->RemoveButai(B(2));
  s->RemoveButai(B(1));
  EXPECT_TRUE(lux->CanBeOccupied());
  EXPECT_FALSE(A("Berlin")->CanBeOccupied());  // a major owner
  EXPECT_FALSE(lux->IsPactProtected(minor));
  // Row 2 is the minor owner of Lux and row 3 is Germany. The pact works once both carry the
  // value.
  CampData[2].Fusen = 16;
  CampData[3].Fusen = 16;
  EXPECT_TRUE(lux->IsPactProtected(C("ドイツ")));
  EXPECT_TRUE(lux->IsPactProtected(minor));  // a German troop there has the pact
}

// The sums differ in whether they need a main installation: with slot 0 of type "-1", EnemyPower
// and StrongestCamp still see the troops, while the others give 0.
TEST_F(StrategyTest, AnEmptyMainSlotHidesTheAttackSumsButNotThePower) {
  data.AddArea("Void", "小国", {"-1", "空き地"}, {"Berlin"});
  data.AddButai("歩兵", "SU", "ソ連", "Void", 0);
  data.AddButai("戦闘機", "UK", "イギリス", "Void", 0);
  Start();
  TArea* area = A("Void");
  ASSERT_EQ(area->SlotType(0), "-1");
  TCamp* de = C("ドイツ");
  const int32_t su = B(0)->Power(), uk = B(1)->Power();
  // Both powers have to be above zero and different, or the zeros and the strongest camp below
  // would prove nothing.
  ASSERT_GT(uk, 0);
  ASSERT_GT(su, uk);
  struct Case {
    const char* what;
    int32_t got, want;
  } cases[] = {
      {"EnemyPower", area->EnemyPower(de), su + uk},     {"StrongestCamp", area->StrongestCamp(), C("ソ連")->Index},
      {"GetPower", area->GetPower(C("ソ連")->Index), 0}, {"EnemyAntiLand", area->EnemyAntiLand(de), 0},
      {"EnemyAirDefence", area->EnemyAirDefence(de), 0}, {"EnemyNavalPower", area->EnemyNavalPower(de, 7), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(StrategyTest, CarryingOutAMoveDropsTheOrderedAreaAndTheComputerTarget) {
  data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
  data.AddButai("歩兵", "Gone", "ドイツ", "A_EXIT", -1);
  Start();
  const int berlin = A("Berlin")->Index, kiel = A("Kiel")->Index;
  // The cases share the troop B(0), so the one that really moves it comes last: once it stands in
  // Kiel, an order to Berlin would no longer mean staying.
  struct Case {
    const char* what;
    int troop;
    int32_t move, ordered, aiTarget;
    int32_t wantOrdered, wantAITarget;
  } cases[] = {
      {"staying keeps the order", 0, berlin, 7, kiel, 7, kiel},
      {"no move drops the order", 0, -1, 7, kiel, -1, kiel},
      {"a troop off the map drops the order", 1, -1, 7, kiel, -1, kiel},
      {"moving drops both", 0, kiel, 7, kiel, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TButai* b = B(c.troop);
    b->Rec.MoveArea = c.move;
    b->Rec.MoveSlot = c.move < 0 ? -1 : 0;
    b->Rec.OrderedArea = c.ordered;
    b->Rec.AITarget = c.aiTarget;
    b->ExecuteMove();
    EXPECT_EQ(b->Rec.OrderedArea, c.wantOrdered);
    EXPECT_EQ(b->Rec.AITarget, c.wantAITarget);
    if (c.move == kiel) {
      EXPECT_EQ(b->Area, A("Kiel"));
    }
  }
}
